/*
 * Flattens a report template into one list of bands and objects, in print order. allObjects walks
 * the title, the page header, each data band, the summary and the page footer. Data bands recurse
 * through their headers, groups, detail bands and sub-reports.
 */
#include "platform/report/report_template.h"

ReportSubReport::~ReportSubReport() = default;

void ReportText::setText(const QString &text)
{
    m_text = text;
    // Replaces the segments with one literal segment with no expression, so any expression the
    // template gave is dropped.
    m_segments = {ReportTextSegment{text, std::nullopt}};
}

namespace {

void CollectBand(ReportBand *band, QList<ReportObject *> &out);

void CollectData(ReportDataBand *data, QList<ReportObject *> &out)
{
    // Order: the data header, then group headers from the outermost group in, the band itself, its
    // detail bands, group footers from the innermost group out, and finally the data footer.
    if (data->header)
        CollectBand(data->header.get(), out);
    for (ReportGroup &group : data->groups)
        if (group.header)
            CollectBand(group.header.get(), out);
    CollectBand(data, out);
    for (auto &detail : data->details)
        CollectData(detail.get(), out);
    for (auto it = data->groups.rbegin(); it != data->groups.rend(); ++it)
        if (it->footer)
            CollectBand(it->footer.get(), out);
    if (data->footer)
        CollectBand(data->footer.get(), out);
}

void CollectBand(ReportBand *band, QList<ReportObject *> &out)
{
    // The null check lets callers pass optional bands such as a missing title or summary.
    if (!band)
        return;
    out.append(band);
    for (auto &object : band->objects) {
        out.append(object.get());
        // A sub-report's own data bands follow directly after the sub-report object.
        if (object->kind() == ReportObjectKind::SubReport)
            for (auto &data : static_cast<ReportSubReport *>(object.get())->data)
                CollectData(data.get(), out);
    }
}

}  // namespace

QList<ReportObject *> ReportTemplate::allObjects() const
{
    QList<ReportObject *> out;
    CollectBand(title.get(), out);
    CollectBand(pageHeader.get(), out);
    for (auto &band : data)
        CollectData(band.get(), out);
    CollectBand(summary.get(), out);
    CollectBand(pageFooter.get(), out);
    return out;
}
