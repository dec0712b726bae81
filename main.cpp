/*
 * Hands the command line to App::run and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char **argv)
{
    return App::run(argc, argv);
}
