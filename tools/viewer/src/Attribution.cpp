#include "Attribution.h"

#include "QIVMapView.h"

QString Attribution::text(const QIVMapView& map) { return map.attribution().join(QStringLiteral(" · ")); }
