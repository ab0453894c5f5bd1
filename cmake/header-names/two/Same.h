// A header that shares its name with one/Same.h.
