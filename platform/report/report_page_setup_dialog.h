#pragma once
// The preview's page setup: paper, orientation and margins of the report's pages. The
// preview lays the report out again with what is chosen here.

#include "platform/report/report.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

class ReportPageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPageSetupDialog(const ReportPageSetup &setup, QWidget *parent = nullptr);

    ReportPageSetup setup() const;

    QComboBox *paperBox() const { return m_paper; }
    QComboBox *orientationBox() const { return m_orientation; }
    QDoubleSpinBox *marginBox(Qt::Edge edge) const;

private:
    QComboBox *m_paper = nullptr;
    QComboBox *m_orientation = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QDoubleSpinBox *m_bottom = nullptr;
};
