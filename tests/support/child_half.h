// The half of a test that runs in a child process the test starts (with an environment
// or a file system of its own): no test by itself, so no run or listing of the tests
// takes it alone. The test program started with ChildHalf::Argument() among its
// arguments runs that half, and only it, as a test with its assertions.
#pragma once

#include <functional>
#include <string>

class ChildHalf {
public:
    // Named uniquely within the test program; made at static initialisation, so that the
    // child finds it before its tests run.
    ChildHalf(std::string name, std::function<void()> body);

    // What picks this half in the child's command line.
    std::string Argument() const;

private:
    std::string m_name;
};

// In the test main, after gtest has taken its own arguments: when one of them picks a
// child half, takes it out and leaves that half the one test to run.
void SelectChildHalf(int& argc, char** argv);
