#pragma once
// Reads a template file of our own XML format (described in reports/README.md) into a
// ReportTemplate. Any fault (unreadable file, unknown element or attribute value, bad
// expression, a name used twice) throws a ReportError naming the file and the line.

#include "platform/report/report_template.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QXmlStreamReader;

class ReportTemplateReader
{
public:
    static std::unique_ptr<ReportTemplate> readFile(const QString &path);
    // The template text itself; filePath names it in messages and is the folder that
    // picture files are looked up in.
    static std::unique_ptr<ReportTemplate> readData(const QByteArray &xml, const QString &filePath);

private:
    ReportTemplateReader(QXmlStreamReader &xml, const QString &filePath);

    std::unique_ptr<ReportTemplate> readReport();
    void readPage(ReportTemplate &report);
    void readFont(ReportTemplate &report);
    std::unique_ptr<ReportBand> readBand();
    void readBandBody(ReportBand &band);
    std::unique_ptr<ReportDataBand> readDataBand(bool isDetail);
    void readGroup(ReportDataBand &data);
    std::unique_ptr<ReportObject> readObject();
    std::unique_ptr<ReportText> readText(const QString &name);
    std::unique_ptr<ReportSubReport> readSubReport(const QString &name);
    void readGeometry(ReportObject &object, bool needsSize);
    void readRule(ReportText &text);

    QString name(const QString &defaultPrefix);
    QString requiredAttribute(const QString &attribute);
    qreal number(const QString &attribute, qreal defaultValue);
    bool flag(const QString &attribute, bool defaultValue);
    QColor color(const QString &attribute, const QColor &defaultValue);
    ReportFieldRef fieldRef(const QString &attribute);
    [[noreturn]] void fail(const QString &message);

    QXmlStreamReader &m_xml;
    QString m_filePath;
    QStringList m_names;  // lower-cased, to refuse a name used twice
    int m_unnamed = 0;
    ReportFontSpec m_defaultFont;
};
