// devsim: a simulated device on a pseudo-terminal, for trying the program without one. Prints
// the terminal's path and how to point the program at it, then serves until interrupted.
//
//   devsim [--usb | --external] [--speed BAUD] [--type BYTE | --model CODE] [--pace] [--module NAME]
//
// --module gives the device the personality of a device module (tools/devsim/modules/<name>);
// --model names the device by its code (2400 to 2490), --type by its "@g" byte.

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/devsim/modules/Personality.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

int Usage() {
    std::cerr << "usage: devsim [--usb | --external] [--speed BAUD] [--type BYTE | --model CODE] [--pace] [--module "
                 "NAME]\n"
                 "modules:";
    for (const std::string& name : devsim::PersonalityNames()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devsim::DeviceSimulator::Options options;
    bool usb = false;
    int type = -1;
    devsim::InstallPersonality personality = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--usb") {
            usb = true;
            options.echo = false;
            options.speed = 921600;
        } else if (arg == "--external") {
            options.echo = false;
            options.speed = 115200;
        } else if (arg == "--speed" && i + 1 < argc) {
            options.speed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--type" && i + 1 < argc) {
            type = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
        } else if (arg == "--model" && i + 1 < argc) {
            // Codes 2400 to 2490 step 10 are the link identifiers 34 to 43.
            const long code = std::strtol(argv[++i], nullptr, 10);
            if (code < 2400 || code > 2490 || code % 10 != 0) {
                std::cerr << "devsim: no device code " << argv[i] << " (2400 to 2490, step 10)\n";
                return Usage();
            }
            type = static_cast<int>(34 + (code - 2400) / 10);
        } else if (arg == "--pace") {
            options.pacing = true;
        } else if (arg == "--module" && i + 1 < argc) {
            personality = devsim::FindPersonality(argv[++i]);
            if (!personality) {
                std::cerr << "devsim: no device module \"" << argv[i] << "\"\n";
                return Usage();
            }
        } else {
            return Usage();
        }
    }
    // The simulator's thread must not take the signals that end the program: they are waited
    // for here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    devsim::DeviceSimulator sim(options);
    // The model first: a personality may play the model it is given.
    if (type >= 0) sim.Update([type](devsim::DeviceState& s) { s.deviceType = static_cast<std::uint8_t>(type); });
    if (personality) personality(sim);

    std::cout << sim.SlavePath() << '\n';
    if (usb)
        std::cout << "run the program with HERON_USB_BRIDGE=" << sim.SlavePath() << ",8357 and \"Port type\" 2\n";
    else if (!options.echo)
        std::cout << "run the program with HERON_COM1=" << sim.SlavePath() << ", \"Port type\" 3, \"BTPort\" COM1 and "
                  << "\"BTBaudRate\" " << options.speed << "\n";
    else
        std::cout << "run the program with HERON_COM1=" << sim.SlavePath() << " and \"ID\" COM1\n";
    std::cout.flush();

    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
