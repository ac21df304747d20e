// The program's entry point: the framework's.
#include "framework/cwinapp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
