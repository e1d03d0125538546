/*
 * Hands the command line to QuorvaneApp::main, whose result becomes the exit status.
 */
#include "app/QuorvaneApp.h"

int main(int argc, char** argv) {
    return QuorvaneApp::main(argc, argv);
}
