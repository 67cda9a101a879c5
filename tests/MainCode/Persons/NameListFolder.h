// Test helper: a temporary game folder with small name lists under data/cmn and optional portraits.
#pragma once

#include <string>

#include "Platform/TempFolder.h"

// Writes small name list files into a temporary folder and then enters that folder, so that a test
// works with known names instead of the game's. Section builds the text of one block, the
// constructor joins blocks into files, and the folder member keeps them for the life of this
// object.
class CNameListFolder {
public:
    // The game's own folder: "data\\cmn" below it holds the lists; the test works inside it.
    CNameListFolder()
    {
        const std::string names = Section("Personal Name Male", {"Aki", "Bunta", "Chikao"}) +
                                  Section("Personal Name Female", {"Emi", "Fumi"}) +
                                  Section("Family Name Male", {"Hara", "Ishida", "Jo", "Kondo"}) +
                                  Section("Family Name Female", {"Mori"}) +
                                  Section("Other Name Male", {"Noro"});
        // These six lists share one text, so a name drawn from them cannot tell which file was
        // read; the Roman and Hun lists differ.
        for (const char* pszList : {"name list japanese.txt", "name list chinese.txt", "name list celtic.txt",
                                    "name list indian.txt", "name list greek.txt", "name list germanic.txt"})
            m_Folder.MakeFile(std::string("data/cmn/") + pszList, names);
        m_Folder.MakeFile("data/cmn/name list roman.txt",
                          Section("Personal Name Male", {"Gaius", "Lucius"}) +
                              Section("Personal Name Female", {"Julia"}) +
                              Section("Family Name Male", {"Cornelius", "Valerius"}) +
                              Section("Family Name Female", {"Cornelia"}) +
                              Section("Other Name Male", {"Rufus", "Magnus", "Felix"}));
        // The sparse list: a family section that announces 0 names, and no female or other
        // section.
        m_Folder.MakeFile("data/cmn/name list huns.txt", Section("Personal Name Male", {"Uldin"}) +
                                                             Section("Family Name Male", {}));
        m_Folder.EnterFolder();
    }

    static std::string Section(const std::string& title, std::initializer_list<const char*> names)
    {
        // The count must match the lines that follow: Emi and Fumi give 2 and two lines, an empty
        // list gives 0 and none.
        std::string text = "[" + title + "]\r\n-- names --\r\n" + std::to_string(names.size()) + "\r\n";
        for (const char* pszName : names) text += std::string(pszName) + "\r\n";
        return text;
    }

    CTempFolder m_Folder;
};
