// Where this island's process runs: within the processors its caller allowed.
#pragma once

// Open MPI's default binding places ranks from processor 0 on, whatever mask mpirun was
// started under (taskset, a control group's cpuset). A rank bound outside the mask of
// the daemon that started it moves back inside: to one processor of its own while there
// are enough, to the whole mask otherwise. A binding inside the mask is left as it is.
void keepwithincallersmask();
