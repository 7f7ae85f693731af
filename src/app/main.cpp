// Quintalex start-up. Until the editor window exists this is a console report of what was built and which
// settings file and user-data folder the editor uses.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("Quintalex Equation Editor %s\n", QX_VERSION_STRING);
    std::printf("The editor window is not built yet; this build holds the headless core only.\n");
    return 0;
}
