# The kit as an installed package (`cmake --install build --prefix DIR`):
#   lib/libtolkmaps-engine.so, lib/libtolkmaps-widgets.so   what applications link
#   lib/qml/TolkMaps/                    the QML module (qmldir, type info, plugin)
#   include/tolkmaps/                    the public headers, no GL, test or private one
#   share/tolkmaps/                      the kit's data folder (design tables)
#   bin/                                 the service, the tiler, the renderer, the viewer
#   lib/cmake/TolkMaps/, lib/pkgconfig/tolkmaps.pc
# The layer libraries stay static inside the build; each installed library
# holds one copy of the layers it stands for, so that an application and the
# view layer share one set of the kit's process-wide state.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
find_package(ZLIB REQUIRED)

set(TOLKMAPS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TolkMaps)
set(TOLKMAPS_INSTALL_HEADERDIR ${CMAKE_INSTALL_INCLUDEDIR}/tolkmaps)

# The engine's interface: the facade, start-up, offline regions, the callbacks
# into the view, the application's objects and the value types their operations take.
set(TOLKMAPS_ENGINE_PUBLIC_HEADERS
    common/Engine/source/VeltarEngine.h
    common/Engine/source/EngineStartup.h
    common/Engine/source/OfflineRegions.h
    common/Engine/source/NativeBridge.h
    common/Engine/source/UserDataController.h
    common/Model/source/Camera/CoordTypes.h
    common/Model/source/Data/DataAttribution.h
    common/Model/source/Offline/OfflineRegion.h
    common/Model/source/Indoor/BuildingInfo.h
    common/Model/source/Indoor/FloorInfo.h)
list(TRANSFORM TOLKMAPS_ENGINE_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/)
file(GLOB TOLKMAPS_QT_PUBLIC_HEADERS CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/qt/src/QIV*.h ${PROJECT_SOURCE_DIR}/qt/src/TolkMapsQtExport.h)

# TolkMaps::Engine: the record library, support, model, drawing and engine.
# Linking the static engine as well brings the system libraries the layers
# use; its archives add nothing, as the objects define every symbol.
add_library(tolkmaps_engine_shared SHARED)
foreach(layer tolkmaps_k7d tolkmaps_support tolkmaps_model tolkmaps_draw tolkmaps_engine)
    target_sources(tolkmaps_engine_shared PRIVATE $<TARGET_OBJECTS:${layer}>)
endforeach()
target_link_libraries(tolkmaps_engine_shared PRIVATE tolkmaps_engine)
target_include_directories(tolkmaps_engine_shared INTERFACE
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(tolkmaps_engine_shared INTERFACE cxx_std_17)
set_target_properties(tolkmaps_engine_shared PROPERTIES
    OUTPUT_NAME tolkmaps-engine EXPORT_NAME Engine
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

# TolkMaps::Widgets: the Qt view layer on the engine library.
add_library(tolkmaps_widgets_shared SHARED $<TARGET_OBJECTS:tolkmaps_qt>)
target_link_libraries(tolkmaps_widgets_shared
    PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::OpenGL Qt6::OpenGLWidgets Qt6::Positioning
    PRIVATE tolkmaps_engine_shared Qt6::Network Qt6::Sensors ZLIB::ZLIB PkgConfig::GLESV2
        ${CMAKE_DL_LIBS})
target_include_directories(tolkmaps_widgets_shared INTERFACE
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(tolkmaps_widgets_shared INTERFACE cxx_std_17)
set_target_properties(tolkmaps_widgets_shared PROPERTIES
    OUTPUT_NAME tolkmaps-widgets EXPORT_NAME Widgets
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")

install(TARGETS tolkmaps_engine_shared tolkmaps_widgets_shared EXPORT TolkMapsTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The QML module TolkMaps: one plugin on the two libraries above, so that a
# program with both the widget and QML maps holds one copy of the kit. Qt
# finds it through the import path <prefix>/lib/qml (TolkMaps_QML_DIR).
set(TOLKMAPS_INSTALL_QMLDIR ${CMAKE_INSTALL_LIBDIR}/qml)
if(TARGET tolkmaps_quick)
    add_subdirectory(${PROJECT_SOURCE_DIR}/qt/quick/package ${PROJECT_BINARY_DIR}/package-qml-build)
endif()
install(FILES ${TOLKMAPS_ENGINE_PUBLIC_HEADERS} ${TOLKMAPS_QT_PUBLIC_HEADERS}
    DESTINATION ${TOLKMAPS_INSTALL_HEADERDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/designs/README.md ${PROJECT_SOURCE_DIR}/data/designs/sets.csv
    ${PROJECT_SOURCE_DIR}/data/designs/day ${PROJECT_SOURCE_DIR}/data/designs/night
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tolkmaps/designs)

foreach(program tolkmaps-server tolkmaps-tiler tolkmaps-render tolkmaps-viewer)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

install(EXPORT TolkMapsTargets NAMESPACE TolkMaps:: DESTINATION ${TOLKMAPS_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TolkMapsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TolkMapsConfig.cmake
    INSTALL_DESTINATION ${TOLKMAPS_INSTALL_CMAKEDIR}
    PATH_VARS CMAKE_INSTALL_DATADIR TOLKMAPS_INSTALL_QMLDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TolkMapsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TolkMapsConfig.cmake
    ${PROJECT_BINARY_DIR}/TolkMapsConfigVersion.cmake
    DESTINATION ${TOLKMAPS_INSTALL_CMAKEDIR})

# pkg-config for builds without CMake; its paths follow the prefix the
# package is installed to, so the file is written at install time.
install(CODE "
    set(TOLKMAPS_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(TOLKMAPS_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(TOLKMAPS_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(TOLKMAPS_PC_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/tolkmaps.pc.in\"
        \"${PROJECT_BINARY_DIR}/pkgconfig/tolkmaps.pc\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/tolkmaps.pc\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")")
