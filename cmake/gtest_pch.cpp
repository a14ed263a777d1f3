// The source of the tests' precompiled header (cmake/Tarnwick.cmake): the header is all it holds.
