"""Recorded traces and their comparison with new runs.

  golden_traces.py record RAW.jsonl GOLDEN.jsonl.xz
      keeps a run's trace as the recording of how the game plays: every
      field but realTime (the real clock, never the same twice), compressed
  golden_traces.py compare GOLDEN.jsonl.xz NEW.jsonl
      passes (status 0) when the new trace has the recording's frames and,
      in every frame, every field the recording has with the same value;
      fields added since are not looked at. Otherwise it names the first
      frame and field that differ, with both values (status 1).

Lists are compared element by element and must keep their length (a guard
more or less is a difference); objects by the recording's keys.
"""
import lzma
import json
import sys

IGNORED = {"realTime"}


def strip(frame):
    return {k: v for k, v in frame.items() if k not in IGNORED}


def record(raw_path, golden_path):
    with open(raw_path) as raw:
        lines = [json.dumps(strip(json.loads(line)), separators=(",", ":")) for line in raw]
    # xz keeps no date: the same trace makes the same file, so an unchanged
    # recording shows no difference in the repository.
    with lzma.open(golden_path, "wb", preset=9) as out:
        out.write(("\n".join(lines) + "\n").encode())


def first_difference(old, new, path):
    """The path of the first field of old that new lacks or holds otherwise,
    with both values; None when new has all of old."""
    if isinstance(old, dict):
        if not isinstance(new, dict):
            return path, old, new
        for key, value in old.items():
            if key not in new:
                return f"{path}.{key}", value, "(missing)"
            found = first_difference(value, new[key], f"{path}.{key}")
            if found:
                return found
        return None
    if isinstance(old, list):
        if not isinstance(new, list) or len(old) != len(new):
            return path, old, new
        for index, (a, b) in enumerate(zip(old, new)):
            found = first_difference(a, b, f"{path}[{index}]")
            if found:
                return found
        return None
    # bool is an int in Python: true must not equal 1.
    if type(old) is not type(new) and not (
        isinstance(old, (int, float)) and isinstance(new, (int, float))
        and not isinstance(old, bool) and not isinstance(new, bool)
    ):
        return path, old, new
    return None if old == new else (path, old, new)


def compare(golden_path, new_path):
    with lzma.open(golden_path, "rt") as golden:
        old = [json.loads(line) for line in golden]
    with open(new_path) as new_file:
        new = [json.loads(line) for line in new_file]
    for index, (a, b) in enumerate(zip(old, new)):
        found = first_difference(a, strip(b), "")
        if found:
            path, was, now = found
            print(f"frame {a.get('frame', index + 1)}: {path.lstrip('.')} was {json.dumps(was)}, "
                  f"is now {json.dumps(now)}")
            return 1
    if len(old) != len(new):
        print(f"the recording has {len(old)} frames, the new run {len(new)}")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "record":
        record(sys.argv[2], sys.argv[3])
        sys.exit(0)
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        sys.exit(compare(sys.argv[2], sys.argv[3]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
