// Answers the message boxes a test makes the program show: each is recorded and closed
// with OK as soon as it is up (polled every 5 ms, as a user would press Enter). A box that
// would read its text as markup (a file named "<b>x.mp4" shown in bold) is recorded apart.
#pragma once

#include <QTimer>

#include <string>
#include <vector>

class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();

    const std::vector<std::string>& texts() const { return m_texts; }
    const std::vector<std::string>& textsReadAsMarkup() const { return m_markup; }

private:
    QTimer m_timer;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_markup;
};
