#ifndef TOLKMAPS_TESTS_VIEW_VIEWKIT_H
#define TOLKMAPS_TESTS_VIEW_VIEWKIT_H

#include <QApplication>
#include <QString>
#include <memory>
#include <string>

#include "Initializer.h"
#include "QIVServices.h"
#include "ScratchDirectory.h"
#include "StoreService.h"

// What a program of view tests or benchmarks shares: the Qt application
// (made on first use, so that listing tests needs no display), the real
// service on a tile store and the kit pointed at it, with caches in a
// scratch folder. The first map view starts the kit.
class ViewKit {
public:
    explicit ViewKit(const std::string& storeFile) : m_service(storeFile) {}

    // Makes the application and hands the service to the kit.
    void prepare() {
        ensureApplication();
        qiv::Initializer::m_setting.configHost = m_service.host();
        const tolkmaps::service::Account& account = m_service.account();
        QIVServices::provideConsumerKey(QString::fromStdString(account.consumerKey),
                                        QString::fromStdString(account.consumerSecret),
                                        QString::fromStdString(m_service.host()));
        QIVServices* services = QIVServices::sharedService();
        services->setCertificateAuthority(QString::fromStdString(m_service.caFile()));
        services->setCacheDirectory(QString::fromStdString(m_folder.file("cache")));
        services->setDataDirectory(QString::fromStdString(m_folder.file("data")));
    }

private:
    static void ensureApplication() {
        if (QApplication::instance()) return;
        static int argc = 1;
        static char name[] = "tolkmaps-view";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    StoreService m_service;
    ScratchDirectory m_folder;
};

#endif
