/*
 * Turns the command line into one run and its exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv)
{
    App::Options options;
    // Negative means carry on; 0 or more exits with that code.
    if (int code = App::ParseOptions(argc, argv, options); code >= 0) return code;
    return App::Run(options);
}
