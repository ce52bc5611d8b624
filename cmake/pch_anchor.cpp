// Holds the shared precompiled header; it compiles to nothing of its own.
