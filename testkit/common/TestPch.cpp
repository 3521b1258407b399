// The object the test executables' shared precompiled header is built with; it holds no code of its own.
