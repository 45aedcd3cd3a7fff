#include "engine/engine.h"

int main(int argc, char** argv) { return engine_run(argc, argv) < 0 ? 1 : 0; }
