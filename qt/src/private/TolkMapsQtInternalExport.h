#ifndef TOLKMAPS_QT_TOLKMAPSQTINTERNALEXPORT_H
#define TOLKMAPS_QT_TOLKMAPSQTINTERNALEXPORT_H

#include <QtCore/qglobal.h>

// Marks the few internals of the view layer that the kit's own QML module
// builds on (the map controller and what its front ends call), so that the
// installed module links them from libtolkmaps-widgets.so instead of
// carrying a second copy of the view layer. Their headers are never
// installed: applications cannot reach them. Follows TOLKMAPS_QT_EXPORT.
#if defined(TOLKMAPS_QT_STATIC)
#define TOLKMAPS_QT_INTERNAL_EXPORT
#elif defined(TOLKMAPS_QT_LIBRARY)
#define TOLKMAPS_QT_INTERNAL_EXPORT Q_DECL_EXPORT
#else
#define TOLKMAPS_QT_INTERNAL_EXPORT Q_DECL_IMPORT
#endif

#endif
