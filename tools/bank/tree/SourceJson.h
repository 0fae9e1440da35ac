#pragma once

#include "DataSource.h"
#include "TreeFiles.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace examtrainer::bank {

// The layout of a readable source folder, by paths below it: the catalogue, which marks a
// folder as a source, and one file for each bank (in banks/) and for each figure (in figures/).
extern const QString kCatalogueFile;
extern const QStringList kBankFilePatterns;
extern const QStringList kFigureFilePatterns;
// "banks/NAME.json", or "banks/NAME-N.json" for copy N from 2.
std::string bankFilePath(const std::string& bank, int copy = 1);
// "figures/NAME.jpg".
std::string figureFilePath(const std::string& figure);

// Reads the readable source folder: catalogue.json, banks/*.json and figures/*.jpg. Throws
// BankError naming the file and the field at the first fault. bankFiles, when given, is told the
// file each bank was read from ("banks/radio.json"), by the bank's name.
DataSource readSource(const QString& sourceFolder,
                      std::map<std::string, QString>* bankFiles = nullptr);

// The files of the readable source folder for a data source, by path below that folder.
TreeFiles sourceFiles(const DataSource& source);

// Writes the source as the readable source folder (see writeFolder): a folder that holds
// something else than a source is left alone.
void writeSource(const DataSource& source, const QString& folder);

} // namespace examtrainer::bank
