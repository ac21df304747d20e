// Answers the message boxes a test makes the program show: each is recorded and closed
// with OK as soon as it is up (polled every 5 ms, as a user would press Enter).
#pragma once

#include <QTimer>

#include <string>
#include <vector>

class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();

    const std::vector<std::string>& texts() const { return m_texts; }

private:
    QTimer m_timer;
    std::vector<std::string> m_texts;
};
