// A header that shares its name with two/Same.h.
