/*
 * Binds this subsystem's menu item names to the windows they open. Every handler ignores the
 * widget it is given except the top-up one, which passes it on to ShowTopupSaldo.
 */
#include "ticketing/ticketing_menu.h"

#include "core/menu_registry.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_issued_flat.h"
#include "ticketing/u_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"
#include "ticketing/u_webview.h"

void RegisterTicketingMenu()
{
    RegisterMenuHandler(QStringLiteral("TiketPesawat1"), [](QWidget *) { OpenIssuedFlat(); });
    RegisterMenuHandler(QStringLiteral("DataCustomer1"), [](QWidget *) { OpenCustomer(); });
    RegisterMenuHandler(QStringLiteral("DataSupplier1"), [](QWidget *) { OpenSupplier(); });
    RegisterMenuHandler(QStringLiteral("TopupSaldo1"), [](QWidget *main) { ShowTopupSaldo(true, 0, 0, main); });
    RegisterMenuHandler(QStringLiteral("WebViewer1"), [](QWidget *) { OpenWebView(); });
}
