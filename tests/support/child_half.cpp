/*
 * Keeps test bodies in a map by name, filled by ChildHalf constructors; SelectChildHalf looks up
 * the name given on the command line and registers that body as a gtest test, so it must run after
 * those constructors and before the tests start.
 */
#include "child_half.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kOption = "--child-half=";
constexpr char kSuite[] = "ChildHalf";

std::map<std::string, std::function<void()>>& Halves()
{
    // Built on first call, so constructors running during static initialisation of other source
    // files find it ready.
    static std::map<std::string, std::function<void()>> halves;
    return halves;
}

class HalfTest final : public testing::Test {
public:
    explicit HalfTest(std::function<void()> body)
        : m_body(std::move(body))
    {
    }
    void TestBody() override { m_body(); }

private:
    std::function<void()> m_body;
};

} // namespace

ChildHalf::ChildHalf(std::string name, std::function<void()> body)
    : m_name(std::move(name))
{
    // A repeated name keeps its first body.
    Halves().emplace(m_name, std::move(body));
}

std::string ChildHalf::Argument() const { return std::string(kOption) + m_name; }

void SelectChildHalf(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with(kOption))
            continue;
        const std::string name(argument.substr(kOption.size()));
        // Moves the closing null down too: with argc 3 and i 1, argv[2] becomes null.
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        const auto half = Halves().find(name);
        // A name no half has fails, which the parent sees.
        std::function<void()> body =
            half != Halves().end() ? half->second : [name] { FAIL() << "no child half named " << name; };
        testing::RegisterTest(kSuite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [body]() -> testing::Test* { return new HalfTest(body); });
        // Replaces any filter set earlier.
        GTEST_FLAG_SET(filter, std::string(kSuite) + "." + name);
        return;
    }
}
