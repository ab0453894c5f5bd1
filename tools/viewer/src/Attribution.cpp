/*
 * Joins the view's credit strings into one line separated by " · ".
 */
#include "Attribution.h"

#include "QIVMapView.h"

namespace tolkmaps::viewer {

QString Attribution::text(const QIVMapView& map) { return map.attribution().join(QStringLiteral(" · ")); }

}  // namespace tolkmaps::viewer
