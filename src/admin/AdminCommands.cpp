#include "admin/AdminCommands.h"

#include <map>
#include <optional>

#include "admin/ConsoleBoxes.h"
#include "admin/EntryFile.h"
#include "launch/LaunchPlan.h"
#include "launch/ProgramLine.h"
#include "platform/AppError.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/MachineLock.h"
#include "platform/Registry.h"
#include "platform/TextFiles.h"
#include "store/EntryStore.h"
#include "store/PolicyList.h"

const char* const AdminUsage =
    "Usage: quorlin-admin COMMAND [ARGUMENTS]\n"
    "Changes the machine's Quorlin list through the program's own checks and lock.\n"
    "\n"
    "  list [--json]                 every entry, policy entries first: one line an entry,\n"
    "                                source, index, description and path separated by tabs;\n"
    "                                --json: an array of objects with those members\n"
    "  add DESCRIPTION PATH          adds an entry at the end of the list\n"
    "  set INDEX [--description TEXT] [--path TEXT] [--expect TEXT]\n"
    "                                changes local entry INDEX\n"
    "  remove INDEX [--expect TEXT]  removes local entry INDEX; the later entries move up\n"
    "                                --expect: only when the entry's description is TEXT\n"
    "  export FILE                   writes the local list to FILE as JSON\n"
    "  import FILE [--replace | --append]\n"
    "                                makes the local list the file's records (--replace, the\n"
    "                                default) or adds them at its end; the whole file is\n"
    "                                checked before anything is written\n"
    "  check                         lists the entries whose file or program is not there\n"
    "  --help                        shows this text\n"
    "Put -- before a description or path that starts with \"--\".\n"
    "\n"
    "Exit codes:\n"
    "  0  done (check: every entry's target is there)\n"
    "  1  any other failure; the message says what\n"
    "  2  the command line is wrong\n"
    "  3  the registry refused the change: run as an administrator\n"
    "  4  the list was being changed elsewhere for too long: try again\n"
    "  5  the entry is not the one named (no such index, or --expect differs): list again\n"
    "  6  the file to import cannot be imported; nothing was written\n"
    "  7  check found entries whose target is not there\n";

namespace {

// Ends a command with its exit code and the one line that says what to do.
struct CommandEnd {
    int code;
    std::string message;
};

[[noreturn]] void End(int code, std::string message) { throw CommandEnd{code, std::move(message)}; }

[[noreturn]] void UsageError(const std::string& what) {
    End(AdminExit::Usage, what + ": run quorlin-admin --help to see the commands");
}

// A command's words after its name: positional ones, and options with a value or without.
struct CommandLine {
    std::vector<std::string> words;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;

    std::optional<std::string> Value(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    bool Flag(const std::string& name) const { return flags.count(name) != 0; }
};

CommandLine Parse(const std::vector<std::string>& arguments, std::size_t words,
                  const std::vector<std::string>& valueOptions,
                  const std::vector<std::string>& flagOptions) {
    CommandLine line;
    const std::string& command = arguments[0];
    bool optionsEnded = false;  // after "--" every word is a text, even one that starts "--"
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        const auto named = [&](const std::vector<std::string>& names) {
            for (const std::string& n : names)
                if (n == a) return true;
            return false;
        };
        if (!optionsEnded && a.rfind("--", 0) == 0) {
            if (named(valueOptions)) {
                if (i + 1 >= arguments.size()) UsageError(a + " needs a text after it");
                if (line.values.count(a)) UsageError(a + " is given twice");
                line.values[a] = arguments[++i];
            } else if (named(flagOptions)) {
                line.flags[a] = true;
            } else {
                UsageError(command + " takes no option " + a);
            }
        } else {
            line.words.push_back(a);
        }
    }
    if (line.words.size() != words)
        UsageError(command + " takes " + std::to_string(words) +
                   (words == 1 ? " argument" : " arguments") + ", not " +
                   std::to_string(line.words.size()));
    return line;
}

int ParseIndex(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(text) >= MaxEntries)
        UsageError("\"" + text + "\" is not an entry number (0 to " +
                   std::to_string(MaxEntries - 1) + ")");
    return std::stoi(text);
}

void CheckTexts(const std::string& description, const std::string& path) {
    if (path.find_first_not_of(" \t") == std::string::npos) UsageError("the path is blank");
    if (!FitsOneLine(description, path))
        UsageError("the description and path are longer than an entry may be (" +
                   std::to_string(MaxLineLength) + " characters)");
}

StoredList LocalList(AdminWorld& world) {
    StoredList list = world.store.ReadStoredListQuietly();
    if (list.failure) std::rethrow_exception(list.failure);
    return list;
}

std::vector<ListedEntry> AllEntries(AdminWorld& world) {
    std::vector<ListedEntry> all;
    const std::vector<EntryTexts> policy = world.store.ReadPolicyEntries();
    for (std::size_t i = 0; i < policy.size(); ++i)
        all.push_back({true, static_cast<int>(i), policy[i]});
    const StoredList local = LocalList(world);
    for (std::size_t i = 0; i < local.entries.size(); ++i)
        all.push_back({false, static_cast<int>(i), local.entries[i]});
    return all;
}

std::string PlainLine(const ListedEntry& e) {
    return std::string(e.policy ? "policy" : "local") + "\t" + std::to_string(e.index) + "\t" +
           e.texts.description + "\t" + e.texts.path + "\n";
}

// Refuses a change before anything is written when the registry would refuse it: the
// store's key, or SOFTWARE where the store is not there yet, must take writes.
void MayChange(AdminWorld& world) {
    RegKey key = 0;
    long status = world.registry.OpenKeyEx(Reg::LocalMachine, "SOFTWARE\\Torvane\\FilePaths",
                                           Reg::KeyWrite, key);
    if (status == Reg::FileNotFound)
        status = world.registry.OpenKeyEx(Reg::LocalMachine, "SOFTWARE", Reg::KeyCreateSubKey, key);
    if (status == Reg::Success) (void)world.registry.CloseKey(key);
    if (status == Reg::AccessDenied)
        End(AdminExit::Refused,
            "the registry refused the change: run the command as an administrator");
}

// The local entry `index` as stored now, checked against --expect.
EntryTexts EntryToChange(AdminWorld& world, int index, const std::optional<std::string>& expect) {
    const StoredList list = LocalList(world);
    if (index >= static_cast<int>(list.entries.size()))
        End(AdminExit::Stale, "there is no local entry " + std::to_string(index) +
                                  ": run quorlin-admin list to see the entries");
    const EntryTexts& entry = list.entries[index];
    if (expect && entry.description != *expect)
        End(AdminExit::Stale, "local entry " + std::to_string(index) + " is \"" +
                                  entry.description + "\", not \"" + *expect +
                                  "\": run quorlin-admin list and name the entry again");
    return entry;
}

[[noreturn]] void ChangedMeanwhile(int index) {
    End(AdminExit::Stale, "local entry " + std::to_string(index) +
                              " was changed elsewhere meanwhile: run quorlin-admin list and try again");
}

int List(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 0, {}, {"--json"});
    const std::vector<ListedEntry> all = AllEntries(world);
    if (line.Flag("--json")) {
        world.console.Out(EntriesAsJson(all));
    } else {
        std::string out;
        for (const ListedEntry& e : all) out += PlainLine(e);
        world.console.Out(out);
    }
    return AdminExit::Done;
}

int Add(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 2, {}, {});
    CheckTexts(line.words[0], line.words[1]);
    MayChange(world);
    world.store.AddEntry(world.app, line.words[1], line.words[0]);
    return AdminExit::Done;
}

int Set(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 1, {"--description", "--path", "--expect"}, {});
    const int index = ParseIndex(line.words[0]);
    const std::optional<std::string> description = line.Value("--description");
    const std::optional<std::string> path = line.Value("--path");
    if (!description && !path) UsageError("set needs --description TEXT or --path TEXT");
    const EntryTexts shown = EntryToChange(world, index, line.Value("--expect"));
    const std::string newDescription = description.value_or(shown.description);
    const std::string newPath = path.value_or(shown.path);
    CheckTexts(newDescription, newPath);
    MayChange(world);
    if (!world.store.ChangeEntry(index, shown, newPath, newDescription)) ChangedMeanwhile(index);
    return AdminExit::Done;
}

int Remove(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 1, {"--expect"}, {});
    const int index = ParseIndex(line.words[0]);
    const EntryTexts shown = EntryToChange(world, index, line.Value("--expect"));
    MayChange(world);
    MovedEntries moved;
    if (!world.store.DeleteEntry(index, shown, moved)) ChangedMeanwhile(index);
    return AdminExit::Done;
}

int Export(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 1, {}, {});
    const StoredList local = LocalList(world);
    std::vector<ListedEntry> entries;
    for (std::size_t i = 0; i < local.entries.size(); ++i)
        entries.push_back({false, static_cast<int>(i), local.entries[i]});
    if (!world.textFiles.Write(line.words[0], EntriesAsJson(entries)))
        End(AdminExit::Failed, "cannot write " + line.words[0] +
                                   ": check that its folder exists and may be written to");
    return AdminExit::Done;
}

// What an import had written when a change failed, as the list now stands.
std::string ImportStoppedLine(const std::string& phase, const AppError& error) {
    return "the import stopped (" + error.Description() + "); " + phase +
           "; every entry is whole: run the same import again to finish it";
}

void ReplaceList(AdminWorld& world, const std::vector<EntryTexts>& records) {
    const std::vector<EntryTexts> old = LocalList(world).entries;
    const std::size_t both = std::min(old.size(), records.size());
    std::size_t i = 0;
    try {
        for (; i < both; ++i)
            if (old[i].description != records[i].description || old[i].path != records[i].path)
                world.store.ChangeEntry(static_cast<int>(i), records[i].path, records[i].description);
        for (; i < records.size(); ++i)
            world.store.AddEntry(world.app, records[i].path, records[i].description);
        // From the end, so that no entry moves.
        for (std::size_t left = old.size(); left > records.size(); --left, ++i)
            world.store.DeleteEntry(static_cast<int>(left - 1));
    } catch (const AppError& error) {
        std::string state;
        if (i == 0)
            state = "nothing was written";
        else if (i < both)
            state = "local entries 0 to " + std::to_string(i - 1) +
                    " hold the file's records and the later ones are as they were";
        else if (i < records.size())
            state = "the local list holds the file's first " + std::to_string(i) + " records";
        else
            state = "the local list holds the file's records, followed by " +
                    std::to_string(old.size() - (i - records.size()) - records.size()) +
                    " of the entries it held before";
        End(error.Number() == StoreError::Busy ? AdminExit::Busy : AdminExit::Failed,
            ImportStoppedLine(state, error));
    }
}

void AppendList(AdminWorld& world, const std::vector<EntryTexts>& records) {
    if (LocalList(world).entries.size() + records.size() > static_cast<std::size_t>(MaxEntries))
        End(AdminExit::BadFile, "the list would hold more than " + std::to_string(MaxEntries) +
                                    " entries: nothing was written; import fewer records");
    std::size_t i = 0;
    try {
        for (; i < records.size(); ++i)
            world.store.AddEntry(world.app, records[i].path, records[i].description);
    } catch (const AppError& error) {
        End(error.Number() == StoreError::Busy ? AdminExit::Busy : AdminExit::Failed,
            ImportStoppedLine(i == 0 ? "nothing was written"
                                     : "the file's first " + std::to_string(i) +
                                           " records were added at the end of the list",
                              error));
    }
}

int Import(const std::vector<std::string>& arguments, AdminWorld& world) {
    const CommandLine line = Parse(arguments, 1, {}, {"--replace", "--append"});
    if (line.Flag("--replace") && line.Flag("--append"))
        UsageError("import takes --replace or --append, not both");
    const std::string& name = line.words[0];
    const std::optional<std::string> bytes = world.textFiles.Read(name);
    if (!bytes) End(AdminExit::BadFile, "cannot read " + name + ": check its name and rights");
    const EntryFileRead file = ReadEntryFile(*bytes);
    if (!file.fault.empty())
        End(AdminExit::BadFile, name + ": " + file.fault + ": nothing was written; correct the file");
    MayChange(world);
    // One holding of the lock for the whole import: no other change comes between its writes.
    // The store's own changes take the same lock again.
    const std::unique_ptr<IMachineLock> lock = OpenMachineLock(StoreLockName);
    if (!lock->Take(StoreLockWaitMilliseconds))
        End(AdminExit::Busy, "the list is being changed elsewhere: nothing was written; try again");
    if (line.Flag("--append"))
        AppendList(world, file.records);
    else
        ReplaceList(world, file.records);
    return AdminExit::Done;
}

// Whether what Run would start for the entry is there: the file the shell is given, or the
// program the process start is given by its full path.
bool TargetThere(const EntryTexts& entry, AdminWorld& world) {
    const std::string text =
        TextToStart(entry.path, entry.PathExpandable(), world.environment, world.files);
    const LaunchPlan plan = PlanLaunch(text, world.files);
    if (plan.way == LaunchPlan::Way::Shell) return world.files.OrdinaryFileExists(plan.file);
    if (!plan.applicationName.empty()) return world.files.OrdinaryFileExists(plan.applicationName);
    const std::optional<LineProgram> program = ProgramOfLine(plan.commandLine, world.files);
    return program && program->exists;
}

int Check(const std::vector<std::string>& arguments, AdminWorld& world) {
    Parse(arguments, 0, {}, {});
    std::string out;
    int broken = 0;
    for (const ListedEntry& e : AllEntries(world)) {
        if (TargetThere(e.texts, world)) continue;
        out += PlainLine(e);
        ++broken;
    }
    world.console.Out(out);
    if (broken > 0)
        End(AdminExit::Broken, std::to_string(broken) + (broken == 1 ? " entry starts" : " entries start") +
                                   " nothing that is there: correct or remove the lines above");
    return AdminExit::Done;
}

}  // namespace

int RunAdminCommand(const std::vector<std::string>& arguments, AdminWorld& world) {
    using Command = int (*)(const std::vector<std::string>&, AdminWorld&);
    static const std::map<std::string, Command> commands = {
        {"list", List},     {"add", Add},       {"set", Set},     {"remove", Remove},
        {"export", Export}, {"import", Import}, {"check", Check},
    };
    try {
        if (arguments.empty()) UsageError("no command given");
        const std::string& name = arguments[0];
        if (name == "--help" || name == "-h" || name == "/?" || name == "help") {
            world.console.Out(AdminUsage);
            return AdminExit::Done;
        }
        const auto command = commands.find(name);
        if (command == commands.end()) UsageError("\"" + name + "\" is not a command");
        return command->second(arguments, world);
    } catch (const CommandEnd& end) {
        world.console.Err(AdminMessageLine(end.message));
        return end.code;
    } catch (const AppError& error) {
        const bool busy = error.Number() == StoreError::Busy;
        world.console.Err(AdminMessageLine(
            error.Description() + (busy ? ": nothing was written; try again" : "")));
        return busy ? AdminExit::Busy : AdminExit::Failed;
    }
}
