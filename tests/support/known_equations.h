// Equations with their balanced forms, shared by the end-to-end tables and
// the stress test of the command-line program.
#pragma once

namespace varnex::known {

struct Balanced {
  const char* input;
  const char* result;
};

inline constexpr Balanced kBalanced[] = {
    {"H2+O2=H2O", "2H2+O2=2H2O"},
    {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O"},
    {"Ca(OH)2+HCl=CaCl2+H2O", "Ca(OH)2+2HCl=CaCl2+2H2O"},
    {"Fe2O3+CO=Fe+CO2", "Fe2O3+3CO=2Fe+3CO2"},
    {"H2O2=H2O+O2", "2H2O2=2H2O+O2"},
    {"H2=H2", "H2=H2"},
    {"Cu+HNO3=Cu(NO3)2+NO+H2O", "3Cu+8HNO3=3Cu(NO3)2+2NO+4H2O"},
    {"C100H202+O2=CO2+H2O", "2C100H202+301O2=200CO2+202H2O"},
    {"C8H18+O2=CO2+H2O", "2C8H18+25O2=16CO2+18H2O"},
    {"N2+H2=NH3", "N2+3H2=2NH3"},
    {"O2=O3", "3O2=2O3"},
    {"KClO3=KCl+O2", "2KClO3=2KCl+3O2"},
    {"NaHCO3=Na2CO3+H2O+CO2", "2NaHCO3=Na2CO3+H2O+CO2"},
    {"C300H602+O2=CO2+H2O", "2C300H602+901O2=600CO2+602H2O"},
    {"H2++O2=H2O", "2H2+O2=2H2O"},
    {"CH4+O2=CO2+H2O", "CH4+2O2=CO2+2H2O"},
    {"Al+Fe2O3=Al2O3+Fe", "2Al+Fe2O3=Al2O3+2Fe"},
    {"Fe4(Fe(CN)6)3=Fe+C+N", "Fe4(Fe(CN)6)3=7Fe+18C+18N"},
    // Several independent balancings: the band search's first balanced
    // candidate, and beyond the bands the whole numbers of smallest sum.
    {"O2+Fe+Al+Cr=FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3",
     "9O2+7Fe+2Al+3Cr=2FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3"},
    {"O2+O3+C+NO+N2O+NO2+N2O4=CO+CO2+N2", "O2+O3+7C+NO+N2O+NO2+N2O4=CO+6CO2+3N2"},
    {"C1000H2002+O2+O3=CO2+H2O", "C1000H2002+2O2+999O3=1000CO2+1001H2O"},
};

}  // namespace varnex::known
