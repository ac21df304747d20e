// Test support for Qt code: while an ExpectQtWarnings is alive, Qt warnings are
// counted instead of failing the running test.
#pragma once

class ExpectQtWarnings {
public:
    ExpectQtWarnings();
    ~ExpectQtWarnings();
    ExpectQtWarnings(const ExpectQtWarnings&) = delete;
    ExpectQtWarnings& operator=(const ExpectQtWarnings&) = delete;

    int count() const;
};
