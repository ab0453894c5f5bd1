#ifndef TOLKMAPS_QT_TOLKMAPSQTEXPORT_H
#define TOLKMAPS_QT_TOLKMAPSQTEXPORT_H

#include <QtCore/qglobal.h>

// Marks the public classes of the view layer. Empty in a static build; a
// shared build exports them while building the library and imports them in
// the applications that link it.
#if defined(TOLKMAPS_QT_STATIC)
#define TOLKMAPS_QT_EXPORT
#elif defined(TOLKMAPS_QT_LIBRARY)
#define TOLKMAPS_QT_EXPORT Q_DECL_EXPORT
#else
#define TOLKMAPS_QT_EXPORT Q_DECL_IMPORT
#endif

#endif
