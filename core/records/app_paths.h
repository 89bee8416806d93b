#pragma once
// Where the files that stand beside the program live: config/, reports/, imgs/ and the
// remembered-login file. That is the executable's folder, or the folder named by the
// environment variable KALVENDORA_HOME when it is set (scripts and tests set it).

#include <QString>

QString AppHomeDir();
QString ConfigDir();   // <home>/config
QString ReportsDir();  // <home>/reports
QString ImagesDir();   // <home>/imgs

constexpr const char *AppTitle = "Kalvendora";
