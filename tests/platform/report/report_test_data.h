/*
 * Builds in-memory ReportTable datasets for the report tests. MakeSampleOrders fills an orders
 * table and a lines table, linked by id and order_id, with the orders grouped by the city list it
 * is given, and adds up a grand total as it goes. SampleHeader gives a one-row letterhead table
 * whose logo is a small BMP made by SampleLogoBmp. SampleBanks gives two bank rows. The tables are
 * handed out through shared_ptr, so a report that binds them and the test that checks them see the
 * same rows.
 */
#pragma once
// In-memory datasets for the report tests: orders with their lines, grouped by city,
// the unit's letterhead with a logo, and the bank list.

#include "platform/report/report_data_source.h"
#include "platform/report/report_frame.h"

#include <QBuffer>
#include <QImage>

#include <memory>

struct SampleOrders
{
    std::shared_ptr<ReportTable> orders =
        std::make_shared<ReportTable>(QStringLiteral("orders"), QStringList{"id", "no", "nama", "kota", "total"});
    std::shared_ptr<ReportTable> lines =
        std::make_shared<ReportTable>(QStringLiteral("lines"), QStringList{"order_id", "barang", "qty", "harga"});
    // The sum of every order's total, which is also the sum of every line price, because each
    // total is built from its own lines.
    double grandTotal = 0;
};

// cities x ordersPerCity orders, each with linesPerOrder lines; the order's total is the
// sum of its lines, and every amount is different.
inline SampleOrders MakeSampleOrders(const QStringList &cities, int ordersPerCity, int linesPerOrder)
{
    SampleOrders sample;
    int id = 0;
    for (const QString &city : cities) {
        for (int o = 0; o < ordersPerCity; ++o) {
            // Ids count from 1 across all cities, not per city, so order numbers keep rising from
            // one city group to the next.
            ++id;
            double total = 0;
            for (int l = 0; l < linesPerOrder; ++l) {
                // Each price is 1000 per id plus 10.5 per line number. Order 2 with three lines
                // gives 2010.5, 2021 and 2031.5, for a total of 6063.
                const double price = 1000.0 * id + 10.5 * (l + 1);
                sample.lines->addRow({id, QStringLiteral("Barang %1-%2").arg(id).arg(l + 1), l + 1, price});
                total += price;
            }
            // The order number is padded to at least three digits: id 7 gives ORD-007 and id 1234
            // gives ORD-1234.
            sample.orders->addRow({id, QStringLiteral("ORD-%1").arg(id, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("Pelanggan %1").arg(id), city, total});
            sample.grandTotal += total;
        }
    }
    return sample;
}

inline QByteArray SampleLogoBmp()
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The logo is saved as BMP bytes so it can travel in the header row as an ordinary field
    // value.
    logo.save(&buffer, "BMP");
    return bytes;
}

inline std::shared_ptr<ReportTable> SampleHeader()
{
    auto header = std::make_shared<ReportTable>(QStringLiteral("frxheader"), kReportHeaderFields);
    // Values follow the order of kReportHeaderFields; the logo bytes are the tenth of the thirteen
    // values.
    header->addRow({"JKT", "PT Contoh Wisata", "Jakarta", "Jl. Merdeka 1", "info@contoh.test", "021-555", "021-556", "",
                    "Terbang bersama", SampleLogoBmp(), "JK", "", ""});
    return header;
}

inline std::shared_ptr<ReportTable> SampleBanks()
{
    auto banks = std::make_shared<ReportTable>(QStringLiteral("frxBanks"), kReportBanksFields);
    banks->addRow({"Bank Satu", "111-222-333", "PT Contoh Wisata"});
    banks->addRow({"Bank Dua", "444-555-666", "PT Contoh Wisata"});
    return banks;
}
