#ifndef TOLKMAPS_VIEWER_DEMOPLACE_H
#define TOLKMAPS_VIEWER_DEMOPLACE_H

#include <QString>
#include <vector>

#include "QIVCameraPosition.h"

namespace tolkmaps::viewer {

// A view of the demo data set worth a look.
struct DemoPlace {
    QString name;
    QIVCameraPosition camera;

    // The places of the demo data set, the whole world first.
    static const std::vector<DemoPlace>& all();
    // The place of that name; the first when there is none.
    static const DemoPlace& named(const QString& name);
};

}  // namespace tolkmaps::viewer

#endif
