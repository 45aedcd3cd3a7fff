// The art library carries only compiled-in resources; this file gives it a source of its own,
// as CMake wants one for every library.
