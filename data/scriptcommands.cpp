// The data commands of a study script: open and save.

#include "app/script.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "data/statfile.h"
#include "output/writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// open FILE
void open(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"open takes one file name (in quotes when it holds blanks)."};
    const QString path = c.path(line.words[1]);
    if (!DataFile::supported(path))
        throw ScriptError{"cannot read \"" + line.words[1] +
                          "\": the file type is not supported. Data files must end in .csv, "
                          ".dat, .txt, .sav, .zsav, .por or .dta."};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ScriptError{"cannot read \"" + line.words[1] + "\": " +
                          (QFileInfo::exists(path) ? QString("could not open file.")
                                                   : QString("no such file."))};
    DataFile reader(&file, &c.sheet);
    if (!reader.read(path))
        throw ScriptError{"cannot read \"" + line.words[1] + "\": " + reader.error};
    // What the desktop's Open writes to the pane: the value labels it does
    // not apply.
    if (!reader.value_labels.empty()) {
        QString text;
        for (const QString& l : reader.value_labels)
            text += l + '\n';
        c.sink.append(text + '\n');
    }
    c.data_file = path;
    c.have_data = true;
    c.opened = true;
    c.have_table = false;
    c.rows.clear();
    c.sheet_changed = false;
}

// new: File > New, an empty sheet that belongs to no file. Without it a
// script recorded after File > New would replay its edits onto the data
// file opened before.
void new_sheet(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 1)
        throw ScriptError{"new takes nothing after it."};
    c.sheet.load({}, {});
    c.data_file.clear();
    c.have_data = false;
    c.opened = true;
    c.have_table = false;
    c.rows.clear();
    c.sheet_changed = false;
}

// save FILE
void save(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"save takes one file name (in quotes when it holds blanks)."};
    const QString path = c.path(line.words[1]);
    // What File > Save As refuses: the sheet is written as comma-separated
    // text only.
    if (statfile::is_stat_file(path))
        throw ScriptError{"The data are saved as comma-separated text only; a file of that type "
                          "would be overwritten with it. Please choose a name ending in .csv."};
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const bool noted = std::any_of(c.saved_files.begin(), c.saved_files.end(),
                                   [&](const ScriptContext::SavedFile& f) { return f.path == target; });
    if (!noted) {
        const QString refused = c.keep_before_saving(path);
        if (!refused.isEmpty())
            throw ScriptError{"cannot write \"" + line.words[1] + "\": " + refused};
    }
    QSaveFile file(path);
    // The old file stays whole until the new one is complete.
    if (!file.open(QIODevice::WriteOnly) || file.write(sheet_csv(c.sheet)) < 0 || !file.commit())
        throw ScriptError{"cannot write \"" + line.words[1] + "\": " + file.errorString()};
    c.data_file = path;
    c.opened = true;
    c.sheet_changed = false;
}

} // namespace

void add_data_script_commands(ScriptCommands& commands) {
    commands.add({"open"}, open);
    commands.add({"new"}, new_sheet);
    commands.add({"save"}, save);
}
