#pragma once
// A loaded report template: the page, the bands in print order and the objects in them.
// Every object and band has a name, found without regard to letter case; the window
// fills named text objects and shows or hides named sub-reports before it prints.
// Positions and sizes are millimetres relative to the band; font sizes are points.

#include "platform/report/report_document.h"
#include "platform/report/report_expression.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

enum class ReportObjectKind { Text, Line, Rect, Picture, SubReport, Band };

class ReportObject
{
public:
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;

    ReportObjectKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Template values, set by the reader.
    QRectF geometry;       // within its band
    bool stretch = false;  // grows with its band when the band grows (frames, column lines)

protected:
    ReportObject(ReportObjectKind kind, const QString &name)
        : m_kind(kind)
        , m_name(name)
    {
    }

private:
    friend class ReportTemplateReader;
    ReportObjectKind m_kind;
    QString m_name;
    bool m_visible = true;
};

// A per-row change of a text's look: when the condition holds, the given values apply.
struct ReportStyleRule
{
    ReportCondition condition;
    std::optional<bool> bold;
    std::optional<bool> visible;
    std::optional<qreal> indent;  // millimetres from the left edge
};

class ReportText : public ReportObject
{
public:
    explicit ReportText(const QString &name)
        : ReportObject(ReportObjectKind::Text, name)
    {
    }

    // The text as the template or the window gave it.
    QString text() const { return m_text; }
    // Replaces the text. A window's text is taken literally (no expressions), so what a
    // user typed can never read data or break the layout; markup applies as for any text
    // of the object when it allows markup.
    void setText(const QString &text);

    const QList<ReportTextSegment> &segments() const { return m_segments; }

    ReportFontSpec font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool markup = false;  // <b> <i> <u> <br> in literal text
    enum FrameSide { NoFrame = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };
    int frame = NoFrame;
    qreal frameWidth = 0.2;  // millimetres
    QColor fill;             // invalid: none
    bool barcode = false;    // drawn as a Code 128 barcode of its text
    QList<ReportStyleRule> rules;

private:
    friend class ReportTemplateReader;
    QString m_text;
    QList<ReportTextSegment> m_segments;
};

class ReportLine : public ReportObject
{
public:
    explicit ReportLine(const QString &name)
        : ReportObject(ReportObjectKind::Line, name)
    {
    }
    qreal weight = 0.2;  // millimetres
    QColor color = Qt::black;
};

class ReportRect : public ReportObject
{
public:
    explicit ReportRect(const QString &name)
        : ReportObject(ReportObjectKind::Rect, name)
    {
    }
    qreal weight = 0.2;
    QColor color = Qt::black;
    QColor fill;
};

class ReportPicture : public ReportObject
{
public:
    explicit ReportPicture(const QString &name)
        : ReportObject(ReportObjectKind::Picture, name)
    {
    }
    ReportFieldRef field;  // a picture held in a field (the unit's logo), or
    QImage fileImage;      // a picture file beside the template
    bool keepAspect = true;
};

class ReportDataBand;

// A list printed inside a band from data bands of its own (the invoice's bank list);
// hidden, it prints nothing.
class ReportSubReport : public ReportObject
{
public:
    explicit ReportSubReport(const QString &name)
        : ReportObject(ReportObjectKind::SubReport, name)
    {
    }
    ~ReportSubReport() override;
    std::vector<std::unique_ptr<ReportDataBand>> data;
};

class ReportBand : public ReportObject
{
public:
    explicit ReportBand(const QString &name)
        : ReportObject(ReportObjectKind::Band, name)
    {
    }
    qreal height = 0;
    std::vector<std::unique_ptr<ReportObject>> objects;
};

struct ReportGroup
{
    ReportFieldRef key;  // a new group starts where this field's value changes
    std::unique_ptr<ReportBand> header;
    std::unique_ptr<ReportBand> footer;
};

// One band printed per row of a dataset; a detail data band prints, after each row of
// its master, the rows whose detailField equals the master row's masterField.
class ReportDataBand : public ReportBand
{
public:
    explicit ReportDataBand(const QString &name)
        : ReportBand(name)
    {
    }
    QString dataset;
    QString detailField;
    QString masterField;
    std::unique_ptr<ReportBand> header;  // before the first row
    bool repeatHeader = false;           // and again at the top of every further page
    std::unique_ptr<ReportBand> footer;  // after the last row
    std::vector<ReportGroup> groups;     // outermost first
    std::vector<std::unique_ptr<ReportDataBand>> details;
};

struct ReportTemplate
{
    QString filePath;
    QSizeF pageSize{210, 297};
    QMarginsF margins{10, 10, 10, 10};
    ReportFontSpec font;

    std::unique_ptr<ReportBand> title;       // once, at the top of the first page
    std::unique_ptr<ReportBand> pageHeader;  // at the top of every page
    std::vector<std::unique_ptr<ReportDataBand>> data;
    std::unique_ptr<ReportBand> summary;     // once, after all data
    std::unique_ptr<ReportBand> pageFooter;  // at the bottom of every page

    // Every object and band, in template order.
    QList<ReportObject *> allObjects() const;
};
