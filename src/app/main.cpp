/*
 * Enters the program: runTerminal does all the work and its result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    return velmora::runTerminal(argc, argv);
}
