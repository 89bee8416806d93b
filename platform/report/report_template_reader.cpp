/*
 * Parses template XML with a QXmlStreamReader into a ReportTemplate tree of bands and objects.
 * readFile and readData build a reader over the bytes and call readReport, which walks the
 * top-level elements and descends through readBand, readDataBand, readGroup and readObject. Each
 * of these consumes its element up to the end tag, so the caller's readNextStartElement loop
 * resumes at the next sibling. The attribute helpers read from the current start element, so they
 * must run before the reader moves past it. Every error goes through fail, which throws; the names
 * seen so far and the default font are state kept for one whole read.
 */
#include "platform/report/report_template_reader.h"

#include "platform/report/report_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QXmlStreamReader>

namespace {

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

}  // namespace

std::unique_ptr<ReportTemplate> ReportTemplateReader::readFile(const QString &path)
{
    QFile file(path);
    // An unopenable file throws before any parsing, with native separators and the device's error
    // text.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Template laporan tidak dapat dibuka: %1\n%2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return readData(file.readAll(), path);
}

std::unique_ptr<ReportTemplate> ReportTemplateReader::readData(const QByteArray &xml, const QString &filePath)
{
    // The reader object keeps only a reference to this stream, so both live just for this call.
    QXmlStreamReader reader(xml);
    ReportTemplateReader templateReader(reader, filePath);
    return templateReader.readReport();
}

ReportTemplateReader::ReportTemplateReader(QXmlStreamReader &xml, const QString &filePath)
    : m_xml(xml)
    , m_filePath(filePath)
{
}

void ReportTemplateReader::fail(const QString &message)
{
    // The line is whatever the stream reader stands on when fail is called, so for an attribute
    // error it is the line of the element being read; ReportTemplateEditor finds this number by
    // the word "baris".
    throw ReportError(QStringLiteral("Template laporan %1 salah pada baris %2: %3")
                          .arg(FileNameOf(m_filePath))
                          .arg(m_xml.lineNumber())
                          .arg(message));
}

std::unique_ptr<ReportTemplate> ReportTemplateReader::readReport()
{
    // Empty input, or input with no start element, fails here with the stream's own error text in
    // parentheses.
    if (!m_xml.readNextStartElement()) {
        fail(QStringLiteral("isi kosong atau bukan XML (%1)").arg(m_xml.errorString()));
    }
    if (m_xml.name() != QLatin1String("report"))
        fail(QStringLiteral("elemen utama harus <report>"));

    auto report = std::make_unique<ReportTemplate>();
    report->filePath = m_filePath;
    // The default font starts as the template's own; a later <font> replaces it, and only <text>
    // elements read after that <font> inherit the change.
    m_defaultFont = report->font;
    // title, page-header, summary and page-footer may each appear once; a second one fails, naming
    // its own element, before anything inside it is read.
    auto setOnce = [this](std::unique_ptr<ReportBand> &slot) {
        if (slot)
            fail(QStringLiteral("<%1> hanya boleh satu").arg(m_xml.name()));
        slot = readBand();
    };
    // Any number of <data> elements are collected in document order, unlike the single bands.
    while (m_xml.readNextStartElement()) {
        const auto element = m_xml.name();
        if (element == QLatin1String("page"))
            readPage(*report);
        else if (element == QLatin1String("font"))
            readFont(*report);
        else if (element == QLatin1String("title"))
            setOnce(report->title);
        else if (element == QLatin1String("page-header"))
            setOnce(report->pageHeader);
        else if (element == QLatin1String("summary"))
            setOnce(report->summary);
        else if (element == QLatin1String("page-footer"))
            setOnce(report->pageFooter);
        else if (element == QLatin1String("data"))
            report->data.push_back(readDataBand(false));
        else
            fail(QStringLiteral("elemen <%1> tidak dikenal").arg(element));
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // Checked after all elements, so size and margins may be set in any order; for example a 210
    // mm wide page with left and right margins of 100 and 110 fails because 210 >= 210.
    const qreal bodyHeight = report->pageSize.height() - report->margins.top() - report->margins.bottom();
    if (report->margins.left() + report->margins.right() >= report->pageSize.width() || bodyHeight <= 0)
        fail(QStringLiteral("margin lebih besar dari halaman"));
    return report;
}

void ReportTemplateReader::readPage(ReportTemplate &report)
{
    // size picks a standard sheet; width and height, when given, then override its dimensions, and
    // orientation is applied last.
    const QString size = m_xml.attributes().value(QLatin1String("size")).toString().trimmed();
    QSizeF pageSize = report.pageSize;
    if (!size.isEmpty()) {
        const QString key = size.toLower();
        // The A4 initial value is never used for an unknown key, since fail throws.
        QPageSize::PageSizeId id = QPageSize::A4;
        if (key == QLatin1String("a4"))
            id = QPageSize::A4;
        else if (key == QLatin1String("a5"))
            id = QPageSize::A5;
        else if (key == QLatin1String("letter"))
            id = QPageSize::Letter;
        else if (key == QLatin1String("legal"))
            id = QPageSize::Legal;
        else if (key == QLatin1String("f4") || key == QLatin1String("folio"))
            id = QPageSize::Folio;
        else
            fail(QStringLiteral("ukuran kertas '%1' tidak dikenal").arg(size));
        // QPageSize gives the portrait size in millimetres, so the margins compared with it in
        // readReport are in millimetres as well.
        pageSize = QPageSize::size(id, QPageSize::Millimeter);
    }
    pageSize.setWidth(number(QStringLiteral("width"), pageSize.width()));
    pageSize.setHeight(number(QStringLiteral("height"), pageSize.height()));
    const QString orientation = m_xml.attributes().value(QLatin1String("orientation")).toString().trimmed().toLower();
    // landscape swaps only a page taller than it is wide, so width and height already given in
    // landscape stay as they are; portrait never swaps.
    if (orientation == QLatin1String("landscape")) {
        if (pageSize.width() < pageSize.height())
            pageSize.transpose();
    } else if (!orientation.isEmpty() && orientation != QLatin1String("portrait")) {
        fail(QStringLiteral("orientasi '%1' tidak dikenal").arg(orientation));
    }
    // Catches a zero or negative width or height given in the attributes.
    if (pageSize.width() <= 0 || pageSize.height() <= 0)
        fail(QStringLiteral("ukuran halaman tidak sah"));
    report.pageSize = pageSize;
    // A margin that is not given keeps its current value, so several <page> elements adjust the
    // margins step by step.
    report.margins = QMarginsF(number(QStringLiteral("margin-left"), report.margins.left()),
                               number(QStringLiteral("margin-top"), report.margins.top()),
                               number(QStringLiteral("margin-right"), report.margins.right()),
                               number(QStringLiteral("margin-bottom"), report.margins.bottom()));
    // Children of <page> are skipped unread; the same holds for <font> below.
    m_xml.skipCurrentElement();
}

void ReportTemplateReader::readFont(ReportTemplate &report)
{
    const QString family = m_xml.attributes().value(QLatin1String("family")).toString();
    if (!family.isEmpty())
        report.font.family = family;
    // An absent size keeps the current one; zero or negative fails.
    report.font.size = number(QStringLiteral("size"), report.font.size);
    if (report.font.size <= 0)
        fail(QStringLiteral("ukuran huruf tidak sah"));
    m_defaultFont = report.font;
    m_xml.skipCurrentElement();
}

std::unique_ptr<ReportBand> ReportTemplateReader::readBand()
{
    // A band without a name gets "Band#n"; a given name is registered and must be unique among
    // every band and object name.
    auto band = std::make_unique<ReportBand>(name(QStringLiteral("Band")));
    band->height = number(QStringLiteral("height"), 0);
    band->setVisible(flag(QStringLiteral("visible"), true));
    // Every child element of a plain band is read as an object.
    readBandBody(*band);
    return band;
}

void ReportTemplateReader::readBandBody(ReportBand &band)
{
    while (m_xml.readNextStartElement())
        band.objects.push_back(readObject());
}

std::unique_ptr<ReportDataBand> ReportTemplateReader::readDataBand(bool isDetail)
{
    auto data = std::make_unique<ReportDataBand>(name(QStringLiteral("Data")));
    data->dataset = requiredAttribute(QStringLiteral("dataset"));
    data->height = number(QStringLiteral("height"), 0);
    data->setVisible(flag(QStringLiteral("visible"), true));
    // Only <detail> bands, reached through the recursion below, need detail-field and
    // master-field; top-level and subreport data bands do not.
    if (isDetail) {
        data->detailField = requiredAttribute(QStringLiteral("detail-field"));
        data->masterField = requiredAttribute(QStringLiteral("master-field"));
    }
    while (m_xml.readNextStartElement()) {
        const auto element = m_xml.name();
        if (element == QLatin1String("header")) {
            if (data->header)
                fail(QStringLiteral("<header> hanya boleh satu"));
            // repeat is read from the <header> start tag before readBand consumes that element.
            data->repeatHeader = flag(QStringLiteral("repeat"), false);
            data->header = readBand();
        } else if (element == QLatin1String("footer")) {
            if (data->footer)
                fail(QStringLiteral("<footer> hanya boleh satu"));
            data->footer = readBand();
        } else if (element == QLatin1String("group")) {
            readGroup(*data);
        } else if (element == QLatin1String("detail")) {
            data->details.push_back(readDataBand(true));
        } else {
            // Any other child is taken as an object, so an unknown element fails inside
            // readObject, first on a missing name and then as an unknown object.
            data->objects.push_back(readObject());
        }
    }
    return data;
}

void ReportTemplateReader::readGroup(ReportDataBand &data)
{
    ReportGroup group;
    // A blank field gives an invalid key, which is refused, so every group has a key.
    group.key = fieldRef(QStringLiteral("field"));
    if (!group.key.isValid())
        fail(QStringLiteral("<group> memerlukan field"));
    while (m_xml.readNextStartElement()) {
        const auto element = m_xml.name();
        // A second <header> or <footer>, or any other element, falls to the single error below.
        if (element == QLatin1String("header") && !group.header)
            group.header = readBand();
        else if (element == QLatin1String("footer") && !group.footer)
            group.footer = readBand();
        else
            fail(QStringLiteral("<group> hanya memuat satu <header> dan satu <footer>"));
    }
    data.groups.push_back(std::move(group));
}

std::unique_ptr<ReportObject> ReportTemplateReader::readObject()
{
    const auto element = m_xml.name().toString();
    // Objects must be named, unlike bands, and the name is checked case-insensitively against all
    // names read so far, so "Total" followed by "total" fails.
    const QString objectName = requiredAttribute(QStringLiteral("name"));
    name(QString());  // registers it, refusing a second use
    std::unique_ptr<ReportObject> object;
    if (element == QLatin1String("text")) {
        object = readText(objectName);
    } else if (element == QLatin1String("subreport")) {
        object = readSubReport(objectName);
    } else if (element == QLatin1String("line")) {
        auto line = std::make_unique<ReportLine>(objectName);
        readGeometry(*line, false);
        line->weight = number(QStringLiteral("weight"), line->weight);
        line->color = color(QStringLiteral("color"), line->color);
        // Line and rect have no children; skipCurrentElement moves to their end tag so the
        // parent's loop continues.
        m_xml.skipCurrentElement();
        object = std::move(line);
    } else if (element == QLatin1String("rect")) {
        auto rect = std::make_unique<ReportRect>(objectName);
        readGeometry(*rect, true);
        rect->weight = number(QStringLiteral("weight"), rect->weight);
        rect->color = color(QStringLiteral("color"), rect->color);
        // An absent fill is an invalid QColor rather than a default colour, unlike the stroke
        // colour.
        rect->fill = color(QStringLiteral("fill"), QColor());
        m_xml.skipCurrentElement();
        object = std::move(rect);
    } else if (element == QLatin1String("picture")) {
        auto picture = std::make_unique<ReportPicture>(objectName);
        readGeometry(*picture, true);
        picture->keepAspect = flag(QStringLiteral("keep-aspect"), true);
        picture->field = fieldRef(QStringLiteral("field"));
        const QString file = m_xml.attributes().value(QLatin1String("file")).toString();
        if (!file.isEmpty()) {
            // Picture files are resolved against the folder of m_filePath, which for readData is
            // the path passed there.
            const QString path = QFileInfo(m_filePath).dir().filePath(file);
            if (!picture->fileImage.load(path))
                fail(QStringLiteral("gambar '%1' tidak dapat dibaca").arg(file));
        }
        // Both field and file may be given; at least one is required.
        if (!picture->field.isValid() && picture->fileImage.isNull())
            fail(QStringLiteral("<picture> memerlukan field atau file"));
        m_xml.skipCurrentElement();
        object = std::move(picture);
    } else {
        // fail never returns, so object is set whenever this method returns.
        fail(QStringLiteral("objek <%1> tidak dikenal").arg(element));
    }
    return object;
}

std::unique_ptr<ReportText> ReportTemplateReader::readText(const QString &objectName)
{
    auto text = std::make_unique<ReportText>(objectName);
    // Geometry and all attributes are read while the reader still stands on the <text> start tag;
    // the content loop below moves past it.
    readGeometry(*text, true);
    const auto attributes = m_xml.attributes();
    // Only family and size inherit from the current default font; bold, italic and underline
    // default to false on every text.
    text->font = m_defaultFont;
    const QString family = attributes.value(QLatin1String("font")).toString();
    if (!family.isEmpty())
        text->font.family = family;
    text->font.size = number(QStringLiteral("size"), text->font.size);
    text->font.bold = flag(QStringLiteral("bold"), false);
    text->font.italic = flag(QStringLiteral("italic"), false);
    text->font.underline = flag(QStringLiteral("underline"), false);
    text->color = color(QStringLiteral("color"), text->color);
    text->fill = color(QStringLiteral("fill"), QColor());
    text->wordWrap = flag(QStringLiteral("wrap"), false);
    text->markup = flag(QStringLiteral("markup"), false);
    text->frameWidth = number(QStringLiteral("frame-width"), text->frameWidth);
    // Only "code128" turns the barcode on; empty or "none" leave it off, and any other value
    // fails.
    const QString barcode = attributes.value(QLatin1String("barcode")).toString().trimmed().toLower();
    if (barcode == QLatin1String("code128"))
        text->barcode = true;
    else if (!barcode.isEmpty() && barcode != QLatin1String("none"))
        fail(QStringLiteral("barcode '%1' tidak dikenal (hanya code128)").arg(barcode));

    const QString align = attributes.value(QLatin1String("align")).toString().trimmed().toLower();
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (align == QLatin1String("center"))
        horizontal = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        horizontal = Qt::AlignRight;
    else if (!align.isEmpty() && align != QLatin1String("left"))
        fail(QStringLiteral("align '%1' tidak dikenal").arg(align));
    const QString valign = attributes.value(QLatin1String("valign")).toString().trimmed().toLower();
    Qt::Alignment vertical = Qt::AlignTop;
    if (valign == QLatin1String("center"))
        vertical = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        vertical = Qt::AlignBottom;
    else if (!valign.isEmpty() && valign != QLatin1String("top"))
        fail(QStringLiteral("valign '%1' tidak dikenal").arg(valign));
    // For example align="right" with valign="center" gives AlignRight | AlignVCenter; absent
    // attributes give top-left.
    text->alignment = horizontal | vertical;

    const QString frame = attributes.value(QLatin1String("frame")).toString().trimmed().toLower();
    // frame is a comma list: "left, bottom" sets Left and Bottom, empty pieces are skipped, and
    // "none" adds nothing but does not clear sides listed beside it.
    for (const QString &side : frame.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString s = side.trimmed();
        if (s == QLatin1String("all"))
            text->frame |= ReportText::AllSides;
        else if (s == QLatin1String("left"))
            text->frame |= ReportText::Left;
        else if (s == QLatin1String("top"))
            text->frame |= ReportText::Top;
        else if (s == QLatin1String("right"))
            text->frame |= ReportText::Right;
        else if (s == QLatin1String("bottom"))
            text->frame |= ReportText::Bottom;
        else if (s != QLatin1String("none"))
            fail(QStringLiteral("frame '%1' tidak dikenal").arg(s));
    }

    QString content;
    // Reads tokens up to this text's end tag: character data is joined, <rule> children are read
    // in place, any other element fails, and comments or other tokens are ignored.
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            content += m_xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            if (m_xml.name() != QLatin1String("rule"))
                fail(QStringLiteral("<text> hanya memuat teks dan <rule>; tanda markup ditulis "
                                    "&lt;u&gt; atau di dalam CDATA"));
            // readRule leaves the reader on </rule>, so the next EndElement seen here is this
            // text's own.
            readRule(*text);
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    // A stream error ends the loop through atEnd and is reported here instead of leaving partial
    // content.
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // Templates are indented by hand: the text is what stands between the tags, trimmed.
    content = content.trimmed();
    QString error;
    // The content is parsed into segments now, so a bad markup or expression fails at load time
    // with the object's name in the message.
    const auto segments = ParseReportText(content, &error);
    if (!segments)
        fail(QStringLiteral("teks %1: %2").arg(objectName, error));
    // Both the trimmed source text and its parsed segments are kept.
    text->m_text = content;
    text->m_segments = *segments;
    return text;
}

void ReportTemplateReader::readRule(ReportText &text)
{
    ReportStyleRule rule;
    QString error;
    // The condition is parsed before any style attribute, so a bad expression fails first.
    const auto condition = ParseReportCondition(m_xml.attributes().value(QLatin1String("if")).toString(), &error);
    if (!condition)
        fail(QStringLiteral("aturan %1: %2").arg(text.name(), error));
    rule.condition = *condition;
    const auto attributes = m_xml.attributes();
    // Only attributes actually present are set, so a rule can change just one of bold, visible or
    // indent and leave the others as ReportStyleRule initialises them.
    if (attributes.hasAttribute(QLatin1String("bold")))
        rule.bold = flag(QStringLiteral("bold"), false);
    if (attributes.hasAttribute(QLatin1String("visible")))
        rule.visible = flag(QStringLiteral("visible"), true);
    if (attributes.hasAttribute(QLatin1String("indent")))
        rule.indent = number(QStringLiteral("indent"), 0);
    text.rules.append(rule);
    m_xml.skipCurrentElement();
}

std::unique_ptr<ReportSubReport> ReportTemplateReader::readSubReport(const QString &objectName)
{
    auto subReport = std::make_unique<ReportSubReport>(objectName);
    readGeometry(*subReport, false);
    // A subreport holds only <data> bands, read as top-level data bands with no detail fields.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("data"))
            fail(QStringLiteral("<subreport> hanya memuat <data>"));
        subReport->data.push_back(readDataBand(false));
    }
    return subReport;
}

void ReportTemplateReader::readGeometry(ReportObject &object, bool needsSize)
{
    // Missing left, top, width or height default to 0; a <line> with only left and width therefore
    // gets a zero-height rectangle, which passes because lines do not require a size.
    object.geometry = QRectF(number(QStringLiteral("left"), 0), number(QStringLiteral("top"), 0),
                             number(QStringLiteral("width"), 0), number(QStringLiteral("height"), 0));
    if (needsSize && (object.geometry.width() <= 0 || object.geometry.height() <= 0))
        fail(QStringLiteral("objek %1 memerlukan width dan height").arg(object.name()));
    // stretch and visible are read for every kind of object.
    object.stretch = flag(QStringLiteral("stretch"), false);
    object.setVisible(flag(QStringLiteral("visible"), true));
}

QString ReportTemplateReader::name(const QString &defaultPrefix)
{
    QString objectName = m_xml.attributes().value(QLatin1String("name")).toString().trimmed();
    if (objectName.isEmpty()) {
        if (defaultPrefix.isEmpty())
            fail(QStringLiteral("objek tanpa name"));
        // Bands may go unnamed; they get a name no template can write.
        return QStringLiteral("%1#%2").arg(defaultPrefix).arg(++m_unnamed);
    }
    // Names are compared lower-cased across the whole template; m_names is a list, so each check
    // scans every name registered so far.
    const QString key = objectName.toLower();
    if (m_names.contains(key))
        fail(QStringLiteral("nama '%1' dipakai dua kali").arg(objectName));
    m_names.append(key);
    return objectName;
}

QString ReportTemplateReader::requiredAttribute(const QString &attribute)
{
    const QString value = m_xml.attributes().value(attribute).toString().trimmed();
    // A whitespace-only value counts as missing, and the message names the current element.
    if (value.isEmpty())
        fail(QStringLiteral("<%1> memerlukan atribut %2").arg(m_xml.name(), attribute));
    return value;
}

qreal ReportTemplateReader::number(const QString &attribute, qreal defaultValue)
{
    const QString text = m_xml.attributes().value(attribute).toString().trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const qreal value = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("%1=\"%2\" bukan angka").arg(attribute, text));
    return value;
}

bool ReportTemplateReader::flag(const QString &attribute, bool defaultValue)
{
    // Case-insensitive: "TRUE" and "False" are accepted, while anything else, such as "yes" or
    // "1", fails.
    const QString text = m_xml.attributes().value(attribute).toString().trimmed().toLower();
    if (text.isEmpty())
        return defaultValue;
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    fail(QStringLiteral("%1=\"%2\" harus true atau false").arg(attribute, text));
}

QColor ReportTemplateReader::color(const QString &attribute, const QColor &defaultValue)
{
    const QString text = m_xml.attributes().value(attribute).toString().trimmed();
    if (text.isEmpty())
        return defaultValue;
    // A text QColor cannot read is refused rather than turned into a default colour.
    const QColor value = QColor::fromString(text);
    if (!value.isValid())
        fail(QStringLiteral("warna '%1' tidak dikenal").arg(text));
    return value;
}

ReportFieldRef ReportTemplateReader::fieldRef(const QString &attribute)
{
    const QString text = m_xml.attributes().value(attribute).toString();
    // A blank attribute gives a default ReportFieldRef, which callers test with isValid; other
    // text reaches the parser untrimmed.
    if (text.trimmed().isEmpty())
        return {};
    const auto ref = ParseReportFieldRef(text);
    if (!ref)
        fail(QStringLiteral("%1=\"%2\" bukan dataset.field").arg(attribute, text));
    return *ref;
}
