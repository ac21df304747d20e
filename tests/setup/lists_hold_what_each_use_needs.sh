#!/usr/bin/env bash
# tools/setup-deps.sh's lists hold what each of its uses needs on a minimal Debian 12,
# whatever else this machine has installed. For each use (run: building and running;
# package: building the Debian package; tests: the test suite), everything it relies on
# must come from a package of the minimal system, of the use's list, or one that a listed
# package depends on:
# - the file that satisfied each find_package (its config file) and pkg_check_modules
#   (its .pc file) of that use's build, and the toolchain CMake found, read from the
#   build tree's cache;
# - each program that the use's scripts, the tests' own commands and CPack run;
# - each package the Debian package depends on, for running.
# BUILD (the tests' build tree, built) and SOURCE come from CTest.
set -euo pipefail

: "${BUILD:?the build tree}" "${SOURCE:?the source tree}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
: >"$WORK/failures"
# What each use needs, gathered first and judged at the end: lines USE<tab>WHAT<tab>FILE,
# where several lines of one USE and WHAT are choices, any of which will do.
: >"$WORK/needs"

# Says what is wrong and goes on, so that one run names every gap; from subshells too.
fail() {
  echo "FAIL: $*" | tee -a "$WORK/failures" >&2
}

# A file of the system, not of the trees this test works in.
outside_trees() {
  [[ $1 == /* && $1 != "$SOURCE"/* && $1 != "$BUILD"/* && $1 != "$WORK"/* ]]
}

# What a build tree's configuration found, from its cache, as lines "WHAT<tab>FILE": the
# config file of each package found in config mode (find_package notes the folder of
# each), the .pc file of each pkg-config module found, required or optional (the
# build uses what it finds), and the toolchain: compiler, binutils, make, pkg-config, CMake.
# Libraries that a find module found on behalf of a config file are its package's to
# bring in.
found_by_cmake() {
  local cache=$1/CMakeCache.txt line name value module config pc pkg_config doc=""
  pkg_config=$(sed -n 's/^PKG_CONFIG_EXECUTABLE:FILEPATH=//p' "$cache")
  while IFS= read -r line; do
    name=${line%%:*} value=${line#*=}
    case $line in
      "//The directory containing a CMake configuration file for "*)
        doc=config
        continue
        ;;
      *_DIR:PATH=*)
        if [[ $doc == config && -d $value ]]; then
          name=${name%_DIR}
          for config in "$value/${name}Config.cmake" "$value/${name,,}-config.cmake" ""; do
            [[ -z $config || -f $config ]] && break
          done
          if [[ -n $config ]]; then
            printf 'find_package(%s)\t%s\n' "$name" "$config"
          else
            fail "$name was found in $value, which has no config file of it"
          fi
        fi
        ;;
      __pkg_config_arguments_*:INTERNAL=*)
        for module in ${value//;/ }; do
          case $module in REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL | NO_CMAKE_PATH | NO_CMAKE_ENVIRONMENT_PATH) continue ;; esac
          # A module not found here was optional, and the build went without it.
          pc=$("$pkg_config" --path "${module%%[<>=]*}" 2>/dev/null) || continue
          printf 'pkg_check_modules(%s)\t%s\n' "${module%%[<>=]*}" "$pc"
        done
        ;;
      CMAKE_*:FILEPATH=* | PKG_CONFIG_EXECUTABLE:FILEPATH=* | CMAKE_COMMAND:INTERNAL=*)
        [[ -f $value ]] && outside_trees "$value" && printf '%s\t%s\n' "$name" "$value"
        ;;
    esac
    doc=""
  done <"$cache"
}

# The programs that shell scripts run, one name a line: the first plain word of each
# command, every plain word of a command that runs another (env, exec, xargs ...), and
# plain words given to variables (a program named once, run through the variable);
# the scripts' own functions left out.
run_by_scripts() {
  local program='
    def plain: if (.Parts | length) == 1 and .Parts[0].Type == "Lit" then .Parts[0].Value else empty end;
    .. | objects |
    if .Type == "FuncDecl" then "function \(.Name.Value)"
    elif .Type == "CallExpr" then
      ([.Args[]? | plain]) as $words |
      ($words[0] // empty | "command \(.)"),
      (if ($words[0] // "") | IN("env", "exec", "xargs", "tools/under-xvfb.sh", "timeout", "taskset", "nice", "setsid")
       then $words[1:][] | "command \(.)" else empty end),
      (.Assigns[]? | .Value? // empty | plain | "command \(.)")
    else empty end'
  local script
  for script in "$@"; do
    shfmt --to-json <"$script" | jq -r "$program"
  done >"$WORK/words"
  grep '^command ' "$WORK/words" | cut -d' ' -f2 | sort -u |
    grep -vxF -f <(grep '^function ' "$WORK/words" | cut -d' ' -f2) || true
}

# need USE WHAT: reads FILEs, one a line, and notes that USE needs each.
need() {
  local file
  while IFS= read -r file; do
    printf '%s\t%s\t%s\n' "$1" "$2" "$file" >>"$WORK/needs"
  done
}

# need_cmake_finds USE TREE: what the tree's configuration found.
need_cmake_finds() {
  local what file
  while IFS=$'\t' read -r what file; do
    need "$1" "$what" <<<"$file"
  done < <(found_by_cmake "$2")
}

# need_programs USE WHAT NAME...: each name that is a program (an absolute path, or a
# name on the path: any program of that name there will do, since a machine's own
# stand-in may come before the one a package has).
need_programs() {
  local use=$1 what=$2 name
  shift 2
  for name in "$@"; do
    if [[ $name == /* ]]; then
      [[ -f $name && -x $name ]] && outside_trees "$name" && need "$use" "$what ${name##*/}" <<<"$name"
    elif [[ $name =~ ^[A-Za-z0-9._+-]+$ ]] && type -P -- "$name" >/dev/null; then
      # /bin and /usr/bin are one folder: each program once.
      type -a -P -- "$name" | while IFS= read -r path; do
        if outside_trees "$path"; then printf '%s\t%s\n' "$(readlink -f "$path")" "$path"; fi
      done | awk -F'\t' '!seen[$1]++ { print $2 }' | need "$use" "$what $name"
    fi
  done
  true
}

# The installed packages: name, what it provides, what it depends on, priority, essential.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\t${Priority}\t${Essential}\n' |
  awk -F'\t' '$1 ~ /^ii/' >"$WORK/installed"

# The packages that installing the given ones on a minimal system brings, one a line:
# those, the system's own (priority required or essential), and what each depends on, the
# first choice of each alternative that is installed here.
brought_in() {
  awk -F'\t' -v roots="$*" '
    function bare(name) { sub(/\(.*/, "", name); sub(/:.*/, "", name); gsub(/[ \t]/, "", name); return name }
    # The installed packages a name stands for: itself, or those that provide it.
    function resolve(name) { return (name in installed) ? name : providers[name] }
    function add(list,   n, i, names) {
      n = split(list, names, " ")
      for (i = 1; i <= n; i++) if (!(names[i] in seen)) { seen[names[i]] = 1; queue[++last] = names[i] }
    }
    {
      installed[$2] = 1; depends[$2] = $4
      n = split($3, provided, ",")
      for (i = 1; i <= n; i++) if (bare(provided[i]) != "") providers[bare(provided[i])] = providers[bare(provided[i])] " " $2
      if ($5 == "required" || $6 == "yes") base = base " " $2
    }
    END {
      add(roots " " base)
      for (first = 1; first <= last; first++) {
        groups = split(depends[queue[first]], group, ",")
        for (g = 1; g <= groups; g++) {
          choices = split(group[g], choice, "|")
          for (c = 1; c <= choices; c++) if (resolve(bare(choice[c])) != "") { add(resolve(bare(choice[c]))); break }
        }
      }
      for (name in seen) print name
    }' "$WORK/installed" | sort
}

for use in run package tests; do
  option=--$use
  [[ $use == run ]] && option=
  "$SOURCE/tools/setup-deps.sh" $option --list >"$WORK/$use.list"
  while read -r package; do
    awk -F'\t' -v package="$package" '$2 == package { found = 1 } END { exit !found }' "$WORK/installed" ||
      fail "$use: tools/setup-deps.sh names $package, which is not installed here (tools/setup-deps.sh $option)"
  done <"$WORK/$use.list"
  brought_in $(cat "$WORK/$use.list") >"$WORK/$use.brought"
done

# Building and running, and the package: the tree tools/run.sh and tools/package.sh make,
# its optional modules included (the benchmark's, which every tree builds when found).
cmake -S "$SOURCE" -B "$WORK/release" -DCMAKE_BUILD_TYPE=Release -DVIERRO_TESTS=OFF >"$WORK/configure.log" 2>&1 ||
  { fail "the release tree does not configure: $(tail -n 20 "$WORK/configure.log")"; exit 1; }
need_cmake_finds run "$WORK/release"
need_cmake_finds package "$WORK/release"
# The tests: the tree they are built in.
need_cmake_finds tests "$BUILD"

need_programs run "tools/run.sh runs" $(run_by_scripts "$SOURCE/tools/run.sh" "$SOURCE/tools/setup-deps.sh")
need_programs package "tools/package.sh runs" $(run_by_scripts "$SOURCE/tools/package.sh" "$SOURCE/tools/setup-deps.sh")
mapfile -t test_scripts < <(find "$SOURCE/tests" -name '*.sh')
need_programs tests "the tests run" \
  $(run_by_scripts "$SOURCE/tools/test.sh" "$SOURCE/tools/setup-deps.sh" "$SOURCE/tools/check-format.sh" "$SOURCE/tools/under-xvfb.sh" \
    "${test_scripts[@]}")
need_programs tests "a test's command is" $(ctest --test-dir "$BUILD" --show-only=json-v1 | jq -r '.tests[].command[]' | sort -u)

# CPack, as tools/package.sh and the package test run it: the programs it runs, and what
# the package it makes depends on.
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/cpack" --trace-expand >"$WORK/cpack.log" 2>&1 ||
  { fail "cpack: $(tail -n 20 "$WORK/cpack.log")"; exit 1; }
for use in package tests; do
  need_programs "$use" "CPack runs" $(grep 'execute_process(' "$WORK/cpack.log" | tr ' ' '\n' | grep '^/' | sort -u)
done
deb=$(echo "$WORK"/cpack/vierro_*.deb)
dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/|[^,]*//g; s/[ ,]\+/\n/g' | grep . | sed 's/^/package:/' |
  need run "the package depends on"

# Who owns each file, asked of dpkg in one go: lines FILE<tab>PACKAGE. dpkg knows some
# files by their name before /usr was merged, and programs by the name their alternative
# points to.
cut -f3 "$WORK/needs" | grep -v '^package:' | sort -u | while IFS= read -r file; do
  real=$(readlink -f "$file")
  printf '%s\t%s\n' "$file" "$file" "$file" "$real"
  if [[ $real =~ ^/usr(/(s?bin|lib[^/]*)/.*) ]]; then printf '%s\t%s\n' "$file" "${BASH_REMATCH[1]}"; fi
done | sort -u >"$WORK/names"
cut -f2 "$WORK/names" | sort -u | xargs -d '\n' dpkg-query -S 2>/dev/null | awk '
  # "package[:arch], ...: /path"; not "diversion by ..."
  !/^diversion/ && (at = index($0, ": /")) {
    n = split(substr($0, 1, at - 1), packages, ", ")
    for (i = 1; i <= n; i++) { sub(/:.*/, "", packages[i]); print substr($0, at + 2) "\t" packages[i] }
  }' >"$WORK/owned" || true

# The judgement: each need met by a package its use's list brings in.
awk -F'\t' -v work="$WORK" '
  FILENAME ~ /names$/ { names[$1] = names[$1] " " $2; next }
  FILENAME ~ /owned$/ { owners[$1] = owners[$1] " " $2; next }
  FILENAME ~ /brought$/ { use = FILENAME; sub(/.*\//, "", use); sub(/\.brought$/, "", use); brought[use, $1] = 1; next }
  {
    key = $1 "\t" $2
    if (!(key in met)) { order[++count] = key; met[key] = 0 }
    if ($3 ~ /^package:/) {
      package = substr($3, 9)
      if ((($1, package) in brought)) met[key] = 1
      else seen[key] = seen[key] " " package
      next
    }
    n = split(names[$3], aliases, " ")
    found = ""
    delete listed
    for (i = 1; i <= n; i++) {
      m = split(owners[aliases[i]], some, " ")
      for (j = 1; j <= m; j++) if (!listed[some[j]]++) found = found " " some[j]
    }
    m = split(found, packages, " ")
    for (i = 1; i <= m; i++) if ((($1, packages[i]) in brought)) met[key] = 1
    seen[key] = seen[key] " " $3 (m ? " (package" found ")" : " (in no Debian package)")
  }
  END {
    lists["run"] = "tools/setup-deps.sh (run_packages)"
    lists["package"] = "tools/setup-deps.sh --package (run_packages, package_packages)"
    lists["tests"] = "tools/setup-deps.sh --tests (run_packages, package_packages, tests_packages)"
    for (i = 1; i <= count; i++) {
      if (met[order[i]]) continue
      split(order[i], part, "\t")
      printf "FAIL: %s: %s:%s, which %s does not bring in\n", part[1], part[2], seen[order[i]], lists[part[1]]
    }
  }' "$WORK/names" "$WORK/owned" "$WORK"/*.brought "$WORK/needs" | tee -a "$WORK/failures" >&2

[[ ! -s $WORK/failures ]]
