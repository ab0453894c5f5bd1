// Stands first on the include path of the layers below drawing, so that a GL
// include there fails to build: only the drawing layer uses GL.
#error "GL is not reachable from this layer: only tolkmaps_draw uses GL"
