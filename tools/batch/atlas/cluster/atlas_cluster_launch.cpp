// What launchers leave in a rank's environment: OpenMPI's mpirun, PMIx (srun --mpi=pmix, newer
// mpiruns), the older PMI of Slurm and MPICH, and srun itself, which names the tasks of its step
// whether or not it gave them an MPI. A plain shell, even a batch script inside a Slurm allocation,
// leaves none of them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/batch/atlas/cluster/atlas_cluster.h"

namespace {

int Whole(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::max(1, std::atoi(value));
}

// The variable's value as a rank number: -1 when it is not set.
int RankIn(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? -1 : std::max(0, std::atoi(value));
}

}  // namespace

int LaunchedRanks() {
  if (const int ranks = Whole("OMPI_COMM_WORLD_SIZE")) return ranks;
  if (const int ranks = Whole("PMI_SIZE")) return ranks;
  if (std::getenv("PMIX_RANK") != nullptr) return std::max(1, Whole("SLURM_STEP_NUM_TASKS"));
  return 0;
}

LaunchedTasks LauncherTasks() {
  if (const int ranks = Whole("OMPI_COMM_WORLD_SIZE")) return {ranks, "OMPI_COMM_WORLD_SIZE"};
  if (const int ranks = Whole("PMI_SIZE")) return {ranks, "PMI_SIZE"};
  // srun's own count: set for every task of a step (srun --mpi=none too), never for the batch script.
  if (const int ranks = Whole("SLURM_STEP_NUM_TASKS")) return {ranks, "SLURM_STEP_NUM_TASKS"};
  return {0, ""};
}

int LauncherRank() {
  for (const char* name : {"OMPI_COMM_WORLD_RANK", "PMIX_RANK", "PMI_RANK", "SLURM_PROCID"}) {
    if (const int rank = RankIn(name); rank >= 0) return rank;
  }
  return 0;
}

std::string LaunchedAlone(const LaunchedTasks& tasks) {
  return "this process is one of " + std::to_string(tasks.count) + " tasks (" + tasks.variable + "=" +
         std::to_string(tasks.count) +
         "), but MPI sees it alone, so every task would run the whole atlas into the same file; under "
         "srun give --mpi=pmix (srun --mpi=list shows what the site offers), under mpirun run a "
         "tarnwick-sim built with that mpirun's MPI";
}
