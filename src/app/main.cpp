#include <new>

#include "app/command_line.h"
#include "app/process_setup.h"

int main(int argc, char** argv) {
    scenario::prepare_process();
    int status = 0;
    try {
        status = scenario::run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        // Out of the command's own frames: its folder lock and partial files are gone already.
        status = scenario::report_out_of_memory(argc, argv);
    }
    return scenario::end_of_run(status);
}
