// How strong given tones are in a recording: tone_levels [--rate HZ] [--window MS] FILE
// FREQUENCY... reads raw signed 16-bit mono samples (48000 a second unless told) and
// prints one line for each window of the recording (the whole of it unless a window is
// given): its start in milliseconds, then for each frequency the amplitude of that tone
// in it, 1 being full scale. A sine that plays at amplitude A shows about A; a tone that
// is not there about 0. Plain C++.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace {
int Usage()
{
    std::fprintf(stderr, "usage: tone_levels [--rate HZ] [--window MS] FILE FREQUENCY...\n");
    return 2;
}

// The amplitude of the sine at the frequency over the samples (Goertzel's filter).
double Amplitude(const std::int16_t* samples, std::size_t count, double frequency, double rate)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double current = samples[i] / 32768.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return count ? 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count) : 0;
}
} // namespace

int main(int argc, char** argv)
{
    double rate = 48000, windowMs = 0;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--rate") == 0)
            rate = std::atof(argv[arg + 1]);
        else if (std::strcmp(argv[arg], "--window") == 0)
            windowMs = std::atof(argv[arg + 1]);
        else
            return Usage();
    }
    if (argc - arg < 2 || rate <= 0 || windowMs < 0)
        return Usage();
    std::ifstream in(argv[arg], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tone_levels: cannot read %s\n", argv[arg]);
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::vector<double> frequencies;
    for (int i = arg + 1; i < argc; ++i)
        frequencies.push_back(std::atof(argv[i]));

    const std::size_t window = windowMs > 0 ? static_cast<std::size_t>(rate * windowMs / 1000) : samples.size();
    for (std::size_t start = 0; start < samples.size() && window > 0; start += window) {
        const std::size_t count = std::min(window, samples.size() - start);
        std::printf("%.0f", start * 1000 / rate);
        for (double frequency : frequencies)
            std::printf(" %.4f", Amplitude(samples.data() + start, count, frequency, rate));
        std::printf("\n");
    }
    return 0;
}
