# What the atlas's process tests share about running under mpirun: OpenMPI kept on this machine,
# the launch flags, a bounded `mpi RANKS COMMAND...`, a wait for a table's first rows, and whether
# processes still run.
# Sourced by atlas_process_test.sh and atlas_cluster_test.sh, which set `mpirun` first.

# Loopback and shared memory only: nothing leaves the machine, no network transports to probe.
export OMPI_MCA_btl=self,vader OMPI_MCA_btl_vader_single_copy_mechanism=none
export OMPI_MCA_btl_tcp_if_include=lo OMPI_MCA_oob_tcp_if_include=lo
# mpirun's hwloc looks for graphics cards on every X display from :0 to :9 it can reach: a server
# there that ends meanwhile (another test's Xvfb) makes Xlib end mpirun with status 1, and a
# stopped one makes mpirun wait for it. The atlas places nothing on graphics cards.
export HWLOC_COMPONENTS=-gl
launch=(--oversubscribe)
[[ $(id -u) -eq 0 ]] && launch+=(--allow-run-as-root)
mpi() {
  local ranks=$1
  shift
  timeout 120 "$mpirun" "${launch[@]}" -n "$ranks" "$@"
}

# Waits until the file holds some rows (12 unless told). A sanitized job's ranks can take a while
# to start on a loaded machine: up to two minutes, the bound `mpi` gives a whole job; false, and
# says so, when they do not come.
await_rows() {
  local deadline=$((SECONDS + 120))
  until [[ -f "$1" ]] && (($(wc -l <"$1") >= ${2:-12})); do
    if ((SECONDS >= deadline)); then
      echo "FAIL: no ${2:-12} rows in $1 after 120 s" >&2
      return 1
    fi
    sleep 0.01
  done
}

# Whether any of these processes still runs; a zombie has ended.
running() {
  local pid
  for pid; do
    [[ -r /proc/$pid/stat && $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) != Z ]] && return 0
  done
  return 1
}
