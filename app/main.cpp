#include <cstdio>

#include "platform/Engine.h"

int main() {
    df::Engine engine;
    return engine.Run(1);
}
