#ifndef TOLKMAPS_QT_TOLKMAPSQTEXPORT_H
#define TOLKMAPS_QT_TOLKMAPSQTEXPORT_H

#include <QtCore/qglobal.h>

// Marks the public interface of the view layer. The library is built with
// hidden symbols, so only what carries this mark is exported while building
// it (TOLKMAPS_QT_LIBRARY) and imported by the applications that use it.
// Defining TOLKMAPS_QT_STATIC empties the mark, for a build that links the
// view layer's objects straight into one program.
#if defined(TOLKMAPS_QT_STATIC)
#define TOLKMAPS_QT_EXPORT
#elif defined(TOLKMAPS_QT_LIBRARY)
#define TOLKMAPS_QT_EXPORT Q_DECL_EXPORT
#else
#define TOLKMAPS_QT_EXPORT Q_DECL_IMPORT
#endif

#endif
