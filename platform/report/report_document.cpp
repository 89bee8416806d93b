#include "platform/report/report_document.h"

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pages.size())
        return texts;
    for (const ReportItem &item : pages.at(page).items)
        if (item.kind == ReportItemKind::Text)
            texts.append(item.text);
    return texts;
}
