/*
 * Builds the information page from its designer form; on request it fills in the version and
 * brings the page up.
 */
#include "AboutPage.h"

#include "PageHost.h"
#include "VersionInfo.h"

TAboutPage::TAboutPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabInfo"), QStringLiteral("Information"), parent), FHost(host) {
    ui.setupUi(Content());
}

void TAboutPage::ListBoxItem21Click() {
    ui.lblAppVersion->setText(QString::fromStdString(GetAppVersionStr()));
    FHost.ShowPage(QStringLiteral("tabInfo"));
}
