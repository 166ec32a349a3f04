# Sourced by the build scripts: how many compile and test jobs to run at
# once. Every core unless CANOPY_JOBS says otherwise (a machine that others
# share); anything but a whole number above 0 stops the script.
jobs=${CANOPY_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "CANOPY_JOBS must be a whole number of jobs above 0, got \"$jobs\"" >&2
    exit 2
fi
