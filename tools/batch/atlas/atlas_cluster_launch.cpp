// What launchers leave in a rank's environment: OpenMPI's mpirun, PMIx (srun --mpi=pmix, newer
// mpiruns) and the older PMI of Slurm and MPICH. A plain shell, even inside a Slurm allocation,
// leaves none of them.
#include <algorithm>
#include <cstdlib>

#include "tools/batch/atlas/atlas_cluster.h"

namespace {

int Whole(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::max(1, std::atoi(value));
}

}  // namespace

int LaunchedRanks() {
  if (const int ranks = Whole("OMPI_COMM_WORLD_SIZE")) return ranks;
  if (const int ranks = Whole("PMI_SIZE")) return ranks;
  if (std::getenv("PMIX_RANK") != nullptr) return std::max(1, Whole("SLURM_STEP_NUM_TASKS"));
  return 0;
}
